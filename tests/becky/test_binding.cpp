// The host binding and the settings path, checked without a host: the
// binding against the list of host functions in data/host_functions.txt, the
// path against a table of module paths.
#include "becky_api.h"
#include "settings_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> host_function_names() {
    std::ifstream in(ZEMRAK_TEST_DATA "/host_functions.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return names;
}

// A host that has every function but one (none when missing is empty) and
// notes the order in which the plug-in asks for them.
struct FakeHost {
    std::string missing;
    std::vector<std::string> asked;
};

void host_function() {}

FARPROC fake_lookup(void* context, const char* name) {
    auto* fake = static_cast<FakeHost*>(context);
    fake->asked.push_back(name);
    if (fake->missing == name) return nullptr;
    return reinterpret_cast<FARPROC>(host_function);
}

TEST(BeckyBinding, AsksForEveryHostFunctionInOrder) {
    const std::vector<std::string> names = host_function_names();
    ASSERT_EQ(names.size(), 54u);
    FakeHost fake;
    CBeckyAPI api;
    EXPECT_TRUE(api.Bind(fake_lookup, &fake));
    EXPECT_TRUE(api.IsBound());
    EXPECT_EQ(fake.asked, names);
}

TEST(BeckyBinding, FailsWhenAnyHostFunctionIsMissing) {
    for (const std::string& name : host_function_names()) {
        SCOPED_TRACE(name);
        FakeHost fake{name, {}};
        CBeckyAPI api;
        EXPECT_FALSE(api.Bind(fake_lookup, &fake));
        EXPECT_FALSE(api.IsBound());
    }
}

TEST(BeckyBinding, FailsInAProgramWithoutHostFunctions) {
    // This program is a host (host.def), so look at a module that is not.
    CBeckyAPI api;
    HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    EXPECT_FALSE(
        api.Bind([](void* m, const char* n) { return GetProcAddress(HMODULE(m), n); }, kernel32));
}

TEST(BeckyBinding, BindsTheHostProgram) {
    CBeckyAPI api;
    EXPECT_TRUE(api.InitAPI());
}

// A module path of exactly length bytes that ends in tail.
std::string path_of_length(size_t length, const std::string& tail) {
    return "C:\\" + std::string(length - 3 - tail.size(), 'd') + tail;
}

struct PathCase {
    const char* name;
    std::string module_path;
    uint32_t length;      // as GetModuleFileNameA returned it
    std::string expected; // empty: no usable path
};

uint32_t len(const std::string& s) {
    return static_cast<uint32_t>(s.size());
}

PathCase path_case(const char* name, const std::string& module_path, const std::string& expected) {
    return {name, module_path, len(module_path), expected};
}

TEST(SettingsPath, ReplacesTheFileNamesExtension) {
    const std::string at_255 = path_of_length(255, "\\zemrakB2");
    const std::string at_256 = path_of_length(256, "\\zemrakB2");
    const std::string at_259 = path_of_length(259, "\\zemrakB2.dll");
    const std::string short_ext = path_of_length(258, "\\zemrakB2.d");
    const PathCase cases[] = {
        path_case("usual", "C:\\Becky!\\PlugIns\\zemrakB2.dll",
                  "C:\\Becky!\\PlugIns\\zemrakB2.ini"),
        path_case("no extension", "C:\\Becky!\\PlugIns\\zemrakB2",
                  "C:\\Becky!\\PlugIns\\zemrakB2.ini"),
        path_case("dot in a folder only", "C:\\Becky!.v2\\PlugIns\\zemrakB2",
                  "C:\\Becky!.v2\\PlugIns\\zemrakB2.ini"),
        path_case("dots in folder and name", "C:\\a.b\\zemrak.B2.dll", "C:\\a.b\\zemrak.B2.ini"),
        path_case("slashes", "C:/a.b/zemrakB2", "C:/a.b/zemrakB2.ini"),
        path_case("trailing dot", "C:\\x\\zemrakB2.", "C:\\x\\zemrakB2.ini"),
        path_case("short extension", "C:\\x\\zemrakB2.d", "C:\\x\\zemrakB2.ini"),
        path_case("bare name", "zemrakB2", "zemrakB2.ini"),
        // 表 (0x95 0x5C) ends in the byte of "\", which here is no separator.
        path_case("double-byte extension", "C:\\x\\a.\x95\x5c", "C:\\x\\a.ini"),
        path_case("double-byte folder with dot", "C:\\\x95\x5c.d\\zemrakB2",
                  "C:\\\x95\x5c.d\\zemrakB2.ini"),
        path_case("fits exactly", at_255, at_255 + ".ini"),
        path_case("one byte too long", at_256, ""),
        path_case("longest with extension", at_259, at_259.substr(0, 255) + ".ini"),
        path_case("short extension too long", short_ext, ""),
        {"buffer filled (cut short)", path_of_length(260, "\\zemrakB2.dll"), 260, ""},
        {"no module path", "", 0, ""},
    };
    ASSERT_EQ(GetACP(), 932u) << "run with code page 932";
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.module_path.size(), c.length);
        char path[SETTINGS_PATH_SIZE + 40];
        std::fill(std::begin(path), std::end(path), '#');
        EXPECT_EQ(make_settings_path(c.module_path.data(), c.length, path), !c.expected.empty());
        EXPECT_EQ(std::string(path), c.expected);
        for (size_t i = SETTINGS_PATH_SIZE; i < sizeof path; ++i)
            ASSERT_EQ(path[i], '#');
    }
}

} // namespace
