// zemrak.dll as Windows programs see it: the code page the tests run under,
// the export table resolved by name and by ordinal, calls through the import
// library, and the version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "version.h"
#include "version_resource.h"
#include "zemrak.h"

namespace {

// Shift-JIS text in the tests only means what it says under code page 932.
TEST(WindowsEnvironment, AnsiCodePageIsJapanese) {
    // Checked on its own so that a wrong system locale shows up as one clear failure here, not
    // only as puzzling mismatches in tests that compare Shift-JIS bytes.
    EXPECT_EQ(GetACP(), 932u);
}

// One export as the DLL publishes it; programs may bind by either the name or the number, so both
// belong to the binary interface.
struct Export {
    WORD ordinal;
    const char* name;
};

const Export EXPORTS[] = {
    {1, "zemrak_open"},
    {2, "zemrak_open_protected"},
    {3, "zemrak_close"},
    {4, "zemrak_getversion0"},
    {5, "zemrak_config"},
    {6, "zemrak_config_getstring"},
    {7, "zemrak_config_setstring"},
    {8, "zemrak_end_config"},
    {9, "zemrak_getparseresult"},
    {10, "zemrak_preread"},
    {11, "zemrak_decision"},
};

// Takes no reference on the DLL, so the handle must not be passed to FreeLibrary. It is null
// unless the DLL is already loaded in this process.
HMODULE kernel_module() {
    return GetModuleHandleA("zemrak.dll");
}

TEST(KernelDll, EveryExportResolvesByNameAndOrdinal) {
    HMODULE dll = LoadLibraryA("zemrak.dll");
    ASSERT_NE(dll, nullptr);
    for (const Export& e : EXPORTS) {
        FARPROC by_name = GetProcAddress(dll, e.name);
        // MAKEINTRESOURCEA puts the ordinal in the low word of a pointer whose high part is zero,
        // which is how GetProcAddress tells an ordinal from a name.
        FARPROC by_ordinal = GetProcAddress(dll, MAKEINTRESOURCEA(e.ordinal));
        // Needed beside the comparison below: if both look-ups failed, two null pointers would
        // compare equal. EXPECT rather than ASSERT lets the loop report the remaining exports and
        // reach FreeLibrary.
        EXPECT_NE(by_name, nullptr) << e.name;
        EXPECT_EQ(by_name, by_ordinal) << e.name << " is not ordinal " << e.ordinal;
    }
    FreeLibrary(dll);
}

TEST(KernelDll, CallsThroughTheImportLibrary) {
    int32_t major = 0, minor = 0;
    const char* company = nullptr;
    const char* copyright = nullptr;
    zemrak_getversion0(&major, &minor, &company, &copyright);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);
    ASSERT_NE(company, nullptr);
    ASSERT_NE(copyright, nullptr);
    EXPECT_STREQ(company, "Project ZEMRAK, japan");
    EXPECT_STREQ(copyright, ZEMRAK_COPYRIGHT);

    Unfolder* u = zemrak_open();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(zemrak_end_config(u), 4);
    // Two leading blanks, three body bytes and one trailing blank make 2 + 3 + 1 = 6, the length
    // passed below; the terminating null is not counted.
    const char line[] = "  abc ";
    EXPECT_EQ(zemrak_preread(u, line, 6), 3);
    EXPECT_EQ(zemrak_getparseresult(u, 4, ZEMRAK_FIELD_LEAD_LEN), 2);
    EXPECT_EQ(zemrak_getparseresult(u, 4, ZEMRAK_FIELD_BODY_LEN), 3);
    EXPECT_EQ(zemrak_getparseresult(u, 4, ZEMRAK_FIELD_TRAIL_LEN), 1);
    EXPECT_EQ(zemrak_close(u), 0);
}

// The kernel's version resource.
class VersionResource : public ::testing::Test {
  protected:
    // A fatal assertion here makes the framework skip the test body, so the tests can use data_
    // without checking it for emptiness.
    void SetUp() override {
        char path[MAX_PATH];
        ASSERT_NE(kernel_module(), nullptr);
        ASSERT_GT(GetModuleFileNameA(kernel_module(), path, MAX_PATH), 0u);
        data_ = version_resource(path);
        ASSERT_FALSE(data_.empty()) << "zemrak.dll has no version resource";
    }

    std::string text(const char* name) { return version_string(data_, name); }

    // Must outlive the pointers that version queries return, since those point into this block
    // instead of at copies.
    std::vector<char> data_;
};

TEST_F(VersionResource, FixedVersionIs2100) {
    const VS_FIXEDFILEINFO* info = fixed_version(data_);
    ASSERT_NE(info, nullptr);
    // The high word holds the major and the low word the minor number: 0x00020001 is 2.1. With the
    // zero LS half the full version reads 2.1.0.0.
    EXPECT_EQ(info->dwFileVersionMS, 0x00020001u);
    EXPECT_EQ(info->dwFileVersionLS, 0u);
    EXPECT_EQ(info->dwProductVersionMS, 0x00020001u);
    EXPECT_EQ(info->dwProductVersionLS, 0u);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResource, TranslationIsJapaneseCodePage932) {
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes. Four bytes are exactly one language and code page pair, so a second
    // translation would fail here.
    ASSERT_EQ(length, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0411);
    // The code page is stored as a number: 0x03A4 is 3 * 256 + 164 = 932.
    EXPECT_EQ(translation[1], 0x03A4);
}

TEST_F(VersionResource, Strings) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"CompanyName", "Project ZEMRAK, japan"},
        {"FileDescription", "text unfolder (kernel)"},
        {"FileVersion", "2.1"},
        {"InternalName", "zemrak.dll"},
        {"OriginalFilename", "zemrak.dll"},
        {"LegalCopyright", ZEMRAK_COPYRIGHT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.name), c.value) << c.name;
}

} // namespace
