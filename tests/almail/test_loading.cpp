// Loading the plug-in into hosts that lack a function or are not there at
// all, and unloading it. Each host is a module named Almail.exe in a folder
// of its own beside this program; the plug-in finds it through the DLL
// search path.
#include "message_box_recorder.h"
#include "plugin.h"
#include "sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The host functions in binding order; missing_<i>\Almail.exe lacks the i-th.
constexpr const char* HOST_FUNCTIONS[] = {
#include "host_functions.inc"
};

constexpr int BOX_RESULT = IDOK;

class AlmailLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        record_message_boxes(BOX_RESULT);
        take_message_box_requests();
    }
    void TearDown() override { SetDllDirectoryA(nullptr); }

    // Makes LoadLibraryA("Almail.exe") find the host in this folder.
    static void use_host_folder(const std::string& folder) {
        ASSERT_TRUE(SetDllDirectoryA((program_folder() + folder).c_str()));
    }

    // The plug-in refused to load, told the user once, and left nothing loaded.
    static void expect_refusal() {
        SetLastError(0);
        const Plugin plugin = load_plugin();
        EXPECT_EQ(plugin.module, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
        const auto boxes = take_message_box_requests();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].text, sjis(u8"プラグイン「ZEMRAK DLL Plugin Interface」でエラーが"
                                      u8"発生しました。\r\nAL-Mail32とプラグインのバージョンを"
                                      u8"確認してください"));
        EXPECT_EQ(boxes[0].caption, sjis(u8"プラグインエラー"));
        EXPECT_EQ(boxes[0].style, 0x10u);
        EXPECT_EQ(GetModuleHandleA("Almail.exe"), nullptr) << "the host module stays loaded";
        EXPECT_EQ(GetModuleHandleA("zemrakAL.dll"), nullptr);
    }
};

TEST_F(AlmailLoading, RefusesAHostThatLacksAnyOneFunction) {
    const int count = sizeof HOST_FUNCTIONS / sizeof *HOST_FUNCTIONS;
    ASSERT_EQ(count, 34);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(HOST_FUNCTIONS[i]);
        use_host_folder("missing_" + std::to_string(i));
        expect_refusal();
    }
}

TEST_F(AlmailLoading, RefusesWhenThereIsNoHost) {
    ASSERT_EQ(GetModuleHandleA("Almail.exe"), nullptr);
    expect_refusal();
}

TEST_F(AlmailLoading, LoadsBesideACompleteHostAndReleasesItWhenUnloaded) {
    use_host_folder("complete");
    const Plugin plugin = load_plugin();
    ASSERT_NE(plugin.module, nullptr);
    EXPECT_TRUE(take_message_box_requests().empty());
    char host_path[MAX_PATH] = "";
    GetModuleFileNameA(GetModuleHandleA("Almail.exe"), host_path, MAX_PATH);
    EXPECT_EQ(std::string(host_path), program_folder() + "complete\\Almail.exe");

    EXPECT_TRUE(FreeLibrary(plugin.module));
    EXPECT_EQ(GetModuleHandleA("zemrakAL.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("Almail.exe"), nullptr) << "unloading keeps the host module";
}

} // namespace
