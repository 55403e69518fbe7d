// The convert and display-mode commands and the conversion of loaded mail:
// what the viewer shows afterwards and which host calls lead there.
#include "host_fixture.h"

#include "join_text.h"

namespace {

// Invented handles: the simulated host uses them only as keys of its viewer map.
const HWND VIEWER = reinterpret_cast<HWND>(0x1001);
const HWND OTHER_VIEWER = reinterpret_cast<HWND>(0x1002);

// What the join driver makes of text, header included.
std::string joined(const std::string& text, bool display_mode) {
    std::string out;
    // The expected text comes from the join driver, not from literals, so these tests check that
    // the plug-in passes text through it unchanged. A failed join is reported, but the test goes
    // on.
    EXPECT_TRUE(join_to_string(text.c_str(), JoinKind::almail, display_mode, out));
    return out;
}

// Messages as a viewer shows them, in Shift-JIS.
const std::vector<std::string>& messages() {
    // Built once, on the first call. The positions matter: the fixture stores message 2 as the
    // mail, and message 3 serves as the text of the other viewer.
    static const std::vector<std::string> all = {
        "",
        "A",
        sjis(
            u8"　吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗い\r\n"
            u8"じめじめした所でニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて\r\n"
            u8"人間というものを見た。\r\n"
            u8"\r\n"
            u8"　しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。  \r\n"
            u8"  この書生というのは時々我々を捕えて煮て食うという話である。\r\n"),
        sjis(u8"山田様\n\nお世話になっております。来週の打ち合わせの件ですが、会議室の予約が\n"
             u8"取れましたのでお知らせいたします。\n\n・日時：十月三日（金）午後二時から\n"
             u8"・場所：本館三階 第二会議室\n\nよろしくお願いいたします。\n-- \n鈴木"),
    };
    return all;
}

// Gives each test registered commands, one stored mail and a viewer that already shows it. The
// path ties them together: the store uses MAIL_PATH as its key, and the viewer has the same path
// with mailbox and extension around it.
class AlmailCommands : public AlmailHost {
  protected:
    static constexpr const char* MAIL_PATH = "inbox\\17";

    void SetUp() override {
        AlmailHost::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a plug-in that may not be there.
        if (HasFatalFailure()) return;
        ids_ = register_commands(plugin());
        host::store_mail(MAIL_PATH, stored_);
        host::open_viewer(VIEWER, std::string(MAILBOX) + MAIL_PATH + ".txt", stored_);
    }

    // Switches the display mode with the command; the viewer then shows the
    // stored mail, converted or not.
    void switch_display_mode() {
        // Tests often leave the viewer with the path "unused". The command derives the reload path
        // from the viewer's path, so a real one is put back first.
        host::open_viewer(VIEWER, std::string(MAILBOX) + MAIL_PATH + ".txt", stored_);
        host::choose_command(ids_.display_mode, VIEWER);
        // Drops the calls made by the switch, so that a test sees only the calls of its own steps.
        host::take_calls();
    }

    CommandIds ids_{};
    const std::string stored_ = messages()[2];
};

TEST_F(AlmailCommands, ConvertShowsTheJoinedTextInEitherMode) {
    // The order counts: the mode starts off, and the command toggles it, so the plain case must
    // run before the switch.
    for (bool display_mode : {false, true}) {
        if (display_mode) switch_display_mode();
        for (const std::string& message : messages()) {
            SCOPED_TRACE(testing::Message() << "display mode " << display_mode << ": " << message);
            // The path can be anything here, since converting asks the host for the text only, as
            // the expected calls show.
            host::open_viewer(VIEWER, "unused", message);
            host::choose_command(ids_.convert, VIEWER);
            const std::string expected = joined(message, display_mode);
            EXPECT_EQ(host::shown(VIEWER), expected);
            EXPECT_EQ(host::take_calls(),
                      (std::vector<HostCall>{{"APAViewGetText", VIEWER, "", 0},
                                             {"APAViewSetText", VIEWER, expected, 0}}));
        }
    }
}

TEST_F(AlmailCommands, HeaderTellsWhetherTheDisplayModeIsOn) {
    host::open_viewer(VIEWER, "unused", "A");
    host::choose_command(ids_.convert, VIEWER);
    // The header takes a line of its own, and the text gains a final line feed: "A" becomes the
    // header line followed by "A\n".
    EXPECT_EQ(host::shown(VIEWER), sjis(u8"[[変換済み]]\n") + "A\n");

    switch_display_mode();
    host::open_viewer(VIEWER, "unused", "A");
    host::choose_command(ids_.convert, VIEWER);
    EXPECT_EQ(host::shown(VIEWER), sjis(u8"[[変換表示モード]]\n") + "A\n");
}

// Converted text gets no special treatment: the second run joins the first result, header line
// included, and so the expectation applies joined twice.
TEST_F(AlmailCommands, ConvertTakesWhatTheViewerShowsEvenIfConverted) {
    host::choose_command(ids_.convert, VIEWER);
    const std::string once = joined(stored_, false);
    ASSERT_EQ(host::shown(VIEWER), once);
    host::choose_command(ids_.convert, VIEWER);
    EXPECT_EQ(host::shown(VIEWER), joined(once, false));
}

TEST_F(AlmailCommands, DisplayModeOnReloadsTheMailConverted) {
    // The viewer starts with a text that differs from the stored mail, so the result proves that
    // the conversion worked on the reloaded mail and not on what was shown before.
    host::open_viewer(VIEWER, std::string(MAILBOX) + MAIL_PATH + ".txt", "shown before");
    host::choose_command(ids_.display_mode, VIEWER);
    const std::string expected = joined(stored_, true);
    EXPECT_EQ(host::shown(VIEWER), expected);
    // The last two calls come from the load handler, which the host runs inside APAViewChangeMail.
    // The path loses mailbox and extension on its way there.
    EXPECT_EQ(host::take_calls(), (std::vector<HostCall>{
                                      {"APAViewGetPath", VIEWER, "", 0},
                                      {"APAGetMailbox", nullptr, "", 0},
                                      {"APAViewChangeMail", VIEWER, MAIL_PATH, 0},
                                      {"APAViewGetText", VIEWER, "", 0},
                                      {"APAViewSetText", VIEWER, expected, 0},
                                  }));
}

TEST_F(AlmailCommands, DisplayModeOffReloadsTheMailAsStored) {
    // This switches the mode on, so the command below switches it off again. The handler still
    // runs on that reload but leaves the text alone, which is why the calls end with
    // APAViewChangeMail.
    switch_display_mode();
    host::choose_command(ids_.display_mode, VIEWER);
    EXPECT_EQ(host::shown(VIEWER), stored_);
    EXPECT_EQ(host::take_calls(), (std::vector<HostCall>{
                                      {"APAViewGetPath", VIEWER, "", 0},
                                      {"APAGetMailbox", nullptr, "", 0},
                                      {"APAViewChangeMail", VIEWER, MAIL_PATH, 0},
                                  }));
}

// The mode belongs to the plug-in and not to a viewer: switching it through VIEWER also decides
// what happens to mail loaded into OTHER_VIEWER. The export is called directly here, without a
// reload by the host.
TEST_F(AlmailCommands, LoadedMailIsConvertedOnlyWhileTheDisplayModeIsOn) {
    host::open_viewer(OTHER_VIEWER, "unused", messages()[3]);
    plugin().view_load_mail(OTHER_VIEWER, 0, 0);
    EXPECT_EQ(host::shown(OTHER_VIEWER), messages()[3]);
    // With the mode off, the handler does not even read the text.
    EXPECT_TRUE(host::take_calls().empty());

    switch_display_mode();
    plugin().view_load_mail(OTHER_VIEWER, 0, 0);
    EXPECT_EQ(host::shown(OTHER_VIEWER), joined(messages()[3], true));
    plugin().view_load_mail(VIEWER, 0, 0);
    // The switch has already left converted text in VIEWER, and this direct call converts it once
    // more, hence joined twice.
    EXPECT_EQ(host::shown(VIEWER), joined(joined(stored_, true), true));

    // The second switch turns the mode off. OTHER_VIEWER is then opened afresh, because it still
    // shows converted text.
    switch_display_mode();
    host::open_viewer(OTHER_VIEWER, "unused", messages()[3]);
    plugin().view_load_mail(OTHER_VIEWER, 0, 0);
    EXPECT_EQ(host::shown(OTHER_VIEWER), messages()[3]);
}

TEST_F(AlmailCommands, StartUpSwitchesTheDisplayModeOff) {
    // The mode has to be on first, or the test would pass even if start_up left it alone.
    switch_display_mode();
    EXPECT_EQ(plugin().start_up(12345), 1);
    host::open_viewer(VIEWER, "unused", "A");
    plugin().view_load_mail(VIEWER, 0, 0);
    EXPECT_EQ(host::shown(VIEWER), "A");
    EXPECT_TRUE(host::take_calls().empty());
}

// The reload path is the viewer's path after the mailbox path, without its
// last four bytes. Paths that leave no such path (shorter than the mailbox
// path plus four bytes, or longer than a Windows path after the mailbox
// path) leave the mode as it is and reload nothing. The host's strings end
// right before unreadable memory, so reading past them fails the test.
TEST_F(AlmailCommands, DisplayModeReloadsOnlyAPathThatFits) {
    // Sized for the limit: 252 bytes plus "\17.txt" make 259 after the mailbox, which still fits a
    // Windows path of 260 with its terminator; "\170.txt" makes 260 and does not.
    const std::string long_name(252, 'm');
    // In code page 932 the second byte of 表 is 5C, the same as a backslash, so code that treats
    // the path bytewise can mistake it for a separator.
    const std::string sjis_name = sjis(u8"受信箱\\表示");
    const struct {
        const char* what;
        std::string mailbox;
        std::string path;
        bool reloads;
        std::string reload_path;
    } cases[] = {
        {"message below the mailbox", "C:\\Mail\\", "C:\\Mail\\inbox\\17.txt", true, "inbox\\17"},
        {"Shift-JIS folder names", "C:\\Mail\\", "C:\\Mail\\" + sjis_name + ".txt", true,
         sjis_name},
        {"nothing but the extension", "C:\\Mail\\", "C:\\Mail\\.txt", true, ""},
        {"empty mailbox path", "", "inbox\\17.txt", true, "inbox\\17"},
        {"259 bytes after the mailbox", "C:\\", "C:\\" + long_name + "\\17.txt", true,
         long_name + "\\17"},
        {"260 bytes after the mailbox", "C:\\", "C:\\" + long_name + "\\170.txt", false, ""},
        {"three bytes after the mailbox", "C:\\Mail\\", "C:\\Mail\\txt", false, ""},
        {"path equals the mailbox", "C:\\Mail\\", "C:\\Mail\\", false, ""},
        {"path shorter than the mailbox", "C:\\AlMail\\Mailbox\\", "C:\\a.txt", false, ""},
        {"empty path", "C:\\Mail\\", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The wipe also drops the commands, so they are registered again below for valid
        // identifiers. The mode lives in the plug-in and survives the wipe; start_up turns it off
        // after a case that left it on.
        host::reset(c.mailbox);
        EXPECT_EQ(plugin().start_up(0), 1);
        ids_ = register_commands(plugin());
        // Cases without a reload store the mail under the empty path, so a wrong reload with an
        // empty path would find it and show up in the viewer too.
        host::store_mail(c.reload_path, stored_);
        host::open_viewer(VIEWER, c.path, "shown before");

        host::choose_command(ids_.display_mode, VIEWER);
        std::vector<HostCall> expected_calls{{"APAViewGetPath", VIEWER, "", 0},
                                             {"APAGetMailbox", nullptr, "", 0}};
        if (c.reloads) {
            expected_calls.push_back({"APAViewChangeMail", VIEWER, c.reload_path, 0});
            expected_calls.push_back({"APAViewGetText", VIEWER, "", 0});
            expected_calls.push_back({"APAViewSetText", VIEWER, joined(stored_, true), 0});
        }
        EXPECT_EQ(host::take_calls(), expected_calls);

        // The mode is on only after a reload.
        host::open_viewer(VIEWER, c.path, "A");
        // Probes the mode through its effect: a load converts "A" only if the command really
        // switched the mode on.
        plugin().view_load_mail(VIEWER, 0, 0);
        EXPECT_EQ(host::shown(VIEWER), c.reloads ? joined("A", true) : "A");
    }
}

} // namespace
