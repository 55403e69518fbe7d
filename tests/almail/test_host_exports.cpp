// Loading into a host that offers every function, and the plug-in's exports
// apart from the menu and the commands.
#include "host_fixture.h"
#include "version_resource.h"

namespace {

// Looks at the message boxes and host calls gathered while the plug-in was loaded. Both must be
// empty, since every function could be bound.
TEST(AlmailLoad, LoadsQuietlyWhenTheHostOffersEveryFunction) {
    const LoadedPlugin& loaded = loaded_plugin();
    ASSERT_NE(loaded.plugin.module, nullptr);
    EXPECT_TRUE(loaded.boxes.empty());
    EXPECT_TRUE(loaded.calls.empty()) << "binding must not call the host";
}

// Looks up each export by ordinal and compares it with the pointer the plug-in table holds. The
// casts to void* make function pointers of different types comparable.
TEST(AlmailLoad, ExportsEachFunctionUnderItsOrdinal) {
    const Plugin& plugin = loaded_plugin().plugin;
    ASSERT_NE(plugin.module, nullptr);
    const struct {
        WORD ordinal;
        void* by_name;
    } cases[] = {
        {1, reinterpret_cast<void*>(plugin.get_plug_name)},
        {2, reinterpret_cast<void*>(plugin.version_info)},
        {3, reinterpret_cast<void*>(plugin.start_up)},
        {202, reinterpret_cast<void*>(plugin.view_init_menu)},
        {203, reinterpret_cast<void*>(plugin.view_load_mail)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ordinal);
        // Without this check, two failed lookups would compare equal as null and pass.
        EXPECT_NE(c.by_name, nullptr);
        EXPECT_EQ(reinterpret_cast<void*>(plugin_export(plugin, c.ordinal)), c.by_name);
    }
}

TEST_F(AlmailHost, NamesItself) {
    EXPECT_STREQ(plugin().get_plug_name(), "ZEMRAK DLL Plugin Interface");
    EXPECT_TRUE(host::take_calls().empty());
}

TEST_F(AlmailHost, ShowsItsVersionInAnInformationBox) {
    const HWND owner = reinterpret_cast<HWND>(0x5150);
    // The export returns the message box's own result, here the one prepared by the recorder.
    EXPECT_EQ(plugin().version_info(owner), BOX_RESULT);
    const auto boxes = take_message_box_requests();
    // Fatal, because the lines below index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, sjis(u8"AL-Mail32 行連結プラグイン Ver. 0.2 (use ZEMRAK.DLL)"));
    EXPECT_EQ(boxes[0].caption, sjis(u8"プラグイン情報"));
    // Zero is MB_OK without an icon.
    EXPECT_EQ(boxes[0].style, 0u);
    EXPECT_TRUE(host::take_calls().empty());
}

} // namespace

namespace {

TEST(AlmailLoad, CarriesItsOwnVersionResource) {
    const std::vector<char> info = version_resource(plugin_path());
    const VS_FIXEDFILEINFO* fixed = fixed_version(info);
    ASSERT_NE(fixed, nullptr);
    // The high word is the major and the low word the minor number, so 0.2 is 0 and 2.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00000002u); // 0.2
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    // The strings are stored apart from the numbers above, so a new version must change both.
    EXPECT_EQ(version_string(info, "FileVersion"), "0.2");
    EXPECT_EQ(version_string(info, "OriginalFilename"), "zemrakAL.dll");
    EXPECT_EQ(version_string(info, "InternalName"), "zemrakAL.dll");
}

} // namespace
