// The plug-in loaded once into this program, the simulated host, and a fresh
// host state before every test.
#ifndef ZEMRAK_TEST_HOST_FIXTURE_H
#define ZEMRAK_TEST_HOST_FIXTURE_H

#include "message_box_recorder.h"
#include "plugin.h"
#include "simulated_host.h"
#include "sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What a message box request returns in these tests.
constexpr int BOX_RESULT = 4242;

// The plug-in as loaded by the first test that needs it, with what happened
// during the load.
struct LoadedPlugin {
    Plugin plugin;
    std::vector<MessageBoxRequest> boxes;
    std::vector<HostCall> calls;
};

inline const LoadedPlugin& loaded_plugin() {
    static const LoadedPlugin loaded = [] {
        record_message_boxes(BOX_RESULT);
        host::reset("");
        LoadedPlugin result;
        result.plugin = load_plugin();
        result.boxes = take_message_box_requests();
        result.calls = host::take_calls();
        host::on_load_mail(result.plugin.view_load_mail);
        return result;
    }();
    return loaded;
}

// The identifiers of the two commands, registered through a viewer menu.
struct CommandIds {
    UINT convert;
    UINT display_mode;
};

inline CommandIds register_commands(const Plugin& plugin) {
    HMENU bar = CreateMenu();
    for (int i = 0; i < 4; ++i)
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "host menu");
    plugin.view_init_menu(0, bar, 201);
    DestroyMenu(bar);
    const std::vector<UINT> ids = host::registered_ids();
    host::take_calls();
    return {ids.at(ids.size() - 2), ids.at(ids.size() - 1)};
}

class AlmailHost : public ::testing::Test {
  protected:
    static constexpr const char* MAILBOX = "C:\\AlMail\\Mailbox\\";

    void SetUp() override {
        ASSERT_NE(loaded_plugin().plugin.module, nullptr) << "the plug-in did not load";
        host::reset(MAILBOX);
        EXPECT_EQ(plugin().start_up(0), 1);
        take_message_box_requests();
        host::take_calls();
    }

    static const Plugin& plugin() { return loaded_plugin().plugin; }
};

#endif
