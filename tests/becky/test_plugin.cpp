// The plug-in in its host: zemrakB2.dll is copied into a folder of its own,
// loaded into this program (which plays the Becky! host) and driven through
// its exports and the callbacks it registers.
#include "host.h"
#include "plugin_dir.h"
#include "version_resource.h"

#include "join_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code page 932 bytes. The leading newline adds to the one that ends each expected text, so "A" is
// handed over as "A", an empty line and then [[EOT]].
const char FOOTER[] = "\n[[EOT]]\n\n[[\x88\xc8\x89\xba" // 以下
                      "original message]]\n";
// The section of the settings file that holds one key per mail folder. The tests read and write it
// directly, without going through the plug-in.
const char SECTION[] = "AutoExecOnFolder";

// Binary mode keeps CR LF pairs as they are in the file, which matters because the conversion
// treats CR and LF differently.
std::string data_file(const char* name) {
    std::ifstream in(std::string(ZEMRAK_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What the join driver makes of a message for this host.
std::string joined(const std::string& message) {
    // This calls the join code built into the test program, not the loaded plug-in, so comparing
    // the two results checks that the plug-in passes text in and out unchanged.
    std::string out;
    EXPECT_TRUE(join_to_string(message.c_str(), JoinKind::becky, false, out));
    return out;
}

std::string ini_value(const std::string& ini, const std::string& key) {
    char value[64];
    // The default "(none)" tells an absent key apart from one that is stored as "0".
    GetPrivateProfileStringA(SECTION, key.c_str(), "(none)", value, sizeof value, ini.c_str());
    return value;
}

// The keys of the section, in file order.
std::vector<std::string> ini_keys(const std::string& ini) {
    char keys[1024];
    // With a null key name the call returns all key names of the section, each ended by a zero
    // byte and the list by one more.
    const DWORD length =
        GetPrivateProfileStringA(SECTION, nullptr, "", keys, sizeof keys, ini.c_str());
    std::vector<std::string> names;
    // Each step skips a name and its zero byte, 6 bytes for "Inbox". The test of *key stops at the
    // empty name that ends the list.
    for (const char* key = keys; key < keys + length && *key; key += strlen(key) + 1)
        names.push_back(key);
    return names;
}

std::string menu_text(HMENU menu, int position) {
    // Starts empty so that an item without text, or a position that does not exist, reads as "".
    char text[128] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// A menu bar of five submenus, each holding one item of the host's.
struct HostMenu {
    HMENU bar = CreateMenu();
    HMENU sub[5];
    HostMenu() {
        for (int i = 0; i < 5; ++i) {
            sub[i] = CreatePopupMenu();
            AppendMenuA(sub[i], MF_STRING, 100 + i, "Host item");
            // Attaching the popup makes it part of the bar, so the DestroyMenu of the bar in the
            // destructor frees the submenus as well.
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub[i]), "Host menu");
        }
    }
    ~HostMenu() { DestroyMenu(bar); }
    std::vector<int> item_counts() const {
        std::vector<int> counts;
        for (HMENU m : sub)
            counts.push_back(GetMenuItemCount(m));
        // The bar's own count comes last, so an untouched menu reads {1, 1, 1, 1, 1, 5} and a new
        // top-level menu would show up too.
        counts.push_back(GetMenuItemCount(bar));
        return counts;
    }
};

// Every test starts from a reset host and ends with a check of what the host noted. A PluginDir
// made in a test body is destroyed before TearDown runs, so faults noted and blocks still held
// while the plug-in unloads are covered as well.
class BeckyPlugin : public ::testing::Test {
  protected:
    void SetUp() override { reset_host(); }
    void TearDown() override {
        for (const std::string& fault : host().faults)
            ADD_FAILURE() << "host saw: " << fault;
        EXPECT_TRUE(host().live_blocks.empty()) << "blocks never given back";
    }

    // Loads the plug-in from dir and sets up its commands in a menu of type 0.
    void load_with_commands(PluginDir& dir) {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test itself. Without that they would go on to use commands that were never
        // registered.
        ASSERT_TRUE(dir.copied());
        ASSERT_NE(dir.load(), nullptr);
        dir.menu_init(menu.bar, 0);
        ASSERT_EQ(host().commands.size(), 2u);
    }

    // Command 0 converts the shown message once and command 1 switches automatic conversion for
    // the current folder; the order is that of registration. at() throws if the plug-in has not
    // registered them.
    static void choose(size_t command) { host().commands.at(command).callback(nullptr, 0); }
    // Asks whichever state callback comes first about any id, so the answer has to depend on the
    // id passed in and not on which command the callback was registered for. The tests expect 0
    // while off, and while on 1 for the convert command and 2 for the automatic one.
    static UINT state_of(LPARAM id) { return host().state_callbacks.begin()->second(nullptr, id); }
    // The ids exist only after menu_init has registered the commands; before that at() throws.
    static LPARAM convert_id() { return host().commands.at(0).id; }
    static LPARAM auto_id() { return host().commands.at(1).id; }

    HostMenu menu;
};

// The shown message's conversions so far.
std::vector<std::string> handed_texts() {
    std::vector<std::string> texts;
    for (const HandedText& h : host().handed) {
        // Checked here so that each test that looks at the texts also checks the mode they were
        // handed over with.
        EXPECT_EQ(h.mode, -2);
        texts.push_back(h.text);
    }
    return texts;
}

TEST_F(BeckyPlugin, ExportsByNameAndOrdinal) {
    // The order matters: names[0] must be the export with ordinal 1, and so on up to 15.
    const char* const names[] = {
        "BKC_OnStart",       "BKC_OnExit",        "BKC_OnMenuInit",    "BKC_OnOpenFolder",
        "BKC_OnOpenMail",    "BKC_OnEveryMinute", "BKC_OnOpenCompose", "BKC_OnOutgoing",
        "BKC_OnKeyDispatch", "BKC_OnRetrieve",    "BKC_OnSend",        "BKC_OnFinishRetrieve",
        "BKC_OnPlugInSetup", "BKC_OnPlugInInfo",  "BKC_OnDragDrop",
    };
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_TRUE(dir.copied());
    HMODULE plugin = dir.load();
    ASSERT_NE(plugin, nullptr);
    for (int ordinal = 1; ordinal <= 15; ++ordinal) {
        SCOPED_TRACE(names[ordinal - 1]);
        const FARPROC by_name = dir.export_named(names[ordinal - 1]);
        EXPECT_NE(by_name, nullptr);
        // MAKEINTRESOURCEA passes the number in place of a name. Equal addresses show that a host
        // linking by ordinal reaches the same function as one that looks it up by name.
        EXPECT_EQ(GetProcAddress(plugin, MAKEINTRESOURCEA(ordinal)), by_name);
    }
}

TEST_F(BeckyPlugin, ExportsWithNothingToDoReturnZeroAndCallNothing) {
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_TRUE(dir.copied());
    ASSERT_NE(dir.load(), nullptr);
    using NoArgs = int(WINAPI*)();
    using OneArg = int(WINAPI*)(LPARAM);
    using TwoArgs = int(WINAPI*)(LPARAM, LPARAM);
    using ThreeArgs = int(WINAPI*)(LPARAM, LPARAM, LPARAM);
    using FourArgs = int(WINAPI*)(LPARAM, LPARAM, LPARAM, LPARAM);
    // Each cast must match the export's parameter count, because under WINAPI on 32-bit x86 the
    // called function removes its own arguments from the stack.
    EXPECT_EQ(dir.export_as<NoArgs>("BKC_OnStart")(), 0);
    EXPECT_EQ(dir.export_as<NoArgs>("BKC_OnExit")(), 0);
    EXPECT_EQ(dir.export_as<OneArg>("BKC_OnOpenFolder")(0), 0);
    EXPECT_EQ(dir.export_as<NoArgs>("BKC_OnEveryMinute")(), 0);
    EXPECT_EQ(dir.export_as<TwoArgs>("BKC_OnOpenCompose")(0, 1), 0);
    EXPECT_EQ(dir.export_as<TwoArgs>("BKC_OnOutgoing")(0, 1), 0);
    EXPECT_EQ(dir.export_as<ThreeArgs>("BKC_OnKeyDispatch")(0, 'A', 0), 0);
    EXPECT_EQ(dir.export_as<TwoArgs>("BKC_OnRetrieve")(0, 0), 0);
    EXPECT_EQ(dir.export_as<OneArg>("BKC_OnSend")(0), 0);
    EXPECT_EQ(dir.export_as<OneArg>("BKC_OnFinishRetrieve")(3), 0);
    EXPECT_EQ(dir.export_as<OneArg>("BKC_OnPlugInSetup")(0), 0);
    EXPECT_EQ(dir.export_as<FourArgs>("BKC_OnDragDrop")(0, 0, 1, 1), 0);
    EXPECT_EQ(host().allocs, 0);
    EXPECT_TRUE(host().commands.empty());
    // No settings file may appear either: these calls must leave the folder with just the two
    // copied DLLs.
    EXPECT_EQ(files_in(dir.folder()), (std::set<std::string>{"zemrakB2.dll", "zemrak.dll"}));
}

TEST_F(BeckyPlugin, PlugInInfoFillsTheRecord) {
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_TRUE(dir.copied());
    ASSERT_NE(dir.load(), nullptr);
    char record[320];
    // The filler has no zero byte, so the comparisons below pass only if the plug-in ends each of
    // its strings itself. The four fields start 80 bytes apart.
    std::fill(std::begin(record), std::end(record), '#');
    EXPECT_EQ(dir.plugin_info(record), 0);
    EXPECT_STREQ(record + 0, "ZEMRAK plug-in for Becky!");
    EXPECT_STREQ(record + 80, "sorvelind");
    EXPECT_STREQ(record + 160, "0.2");
    // 折り返し改行を判断して取り除きます
    EXPECT_STREQ(record + 240, "\x90\xdc\x82\xe8\x95\xd4\x82\xb5\x89\xfc\x8d\x73\x82\xf0\x94\xbb"
                               "\x92\x66\x82\xb5\x82\xc4\x8e\xe6\x82\xe8\x8f\x9c\x82\xab\x82\xdc"
                               "\x82\xb7");
}

TEST_F(BeckyPlugin, CarriesItsNameAndVersion) {
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_TRUE(dir.copied());
    // Read from the copied file without loading it, so this test does not need load().
    const std::vector<char> info = version_resource(dir.plugin_path());
    const VS_FIXEDFILEINFO* fixed = fixed_version(info);
    ASSERT_NE(fixed, nullptr);
    // The major number is in the high word and the minor in the low word; MAKELONG takes the low
    // word first, so (2, 0) means 0.2.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 0));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(version_string(info, "FileVersion"), "0.2");
    EXPECT_EQ(version_string(info, "FileDescription"), "ZEMRAK plug-in for Becky!");
    EXPECT_EQ(version_string(info, "OriginalFilename"), "zemrakB2.dll");
}

// 行連結変換を行う（表示のみ）, ZEMRAK: 行連結変換表示,
// このフォルダ内で常に行連結変換（表示のみ）, ZEMRAK: このフォルダ内で常に変換表示
const char CONVERT_DESCRIPTION[] = "\x8d\x73\x98\x41\x8c\x8b\x95\xcf\x8a\xb7\x82\xf0\x8d\x73\x82"
                                   "\xa4\x81\x69\x95\x5c\x8e\xa6\x82\xcc\x82\xdd\x81\x6a";
// Captions are what the menu item shows, while descriptions are handed to the host when the
// command is registered; the test below compares each in its own place.
const char CONVERT_CAPTION[] = "ZEMRAK: \x8d\x73\x98\x41\x8c\x8b\x95\xcf\x8a\xb7\x95\x5c\x8e\xa6";
const char AUTO_DESCRIPTION[] = "\x82\xb1\x82\xcc\x83\x74\x83\x48\x83\x8b\x83\x5f\x93\xe0\x82\xc5"
                                "\x8f\xed\x82\xc9\x8d\x73\x98\x41\x8c\x8b\x95\xcf\x8a\xb7\x81\x69"
                                "\x95\x5c\x8e\xa6\x82\xcc\x82\xdd\x81\x6a";
const char AUTO_CAPTION[] = "ZEMRAK: \x82\xb1\x82\xcc\x83\x74\x83\x48\x83\x8b\x83\x5f\x93\xe0\x82"
                            "\xc5\x8f\xed\x82\xc9\x95\xcf\x8a\xb7\x95\x5c\x8e\xa6";

TEST_F(BeckyPlugin, MenuTypeZeroGetsTheTwoCommandsEachTime) {
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_TRUE(dir.copied());
    ASSERT_NE(dir.load(), nullptr);
    // The second round shows that the plug-in adds its commands on every call and does not
    // remember having done so for the same menu.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(dir.menu_init(menu.bar, 0), 0);
        const auto& commands = host().commands;
        ASSERT_EQ(commands.size(), 2u * round);
        // Each round appends a pair, convert first, so the newest two entries belong to this
        // round.
        const RegisteredCommand& convert = commands[commands.size() - 2];
        const RegisteredCommand& automatic = commands[commands.size() - 1];
        EXPECT_EQ(convert.description, CONVERT_DESCRIPTION);
        EXPECT_EQ(automatic.description, AUTO_DESCRIPTION);
        EXPECT_EQ(convert.menu_type, 0);
        EXPECT_EQ(automatic.menu_type, 0);
        EXPECT_NE(convert.callback, automatic.callback);
        ASSERT_EQ(host().state_callbacks.count(convert.id), 1u);
        ASSERT_EQ(host().state_callbacks.count(automatic.id), 1u);

        HMENU fifth = menu.sub[4];
        // Three items are added per round, a separator and two commands: the first round starts at
        // position 1, the second at 4, and the menu then holds 4 and 7 items.
        const int first = 1 + 3 * (round - 1); // after the host's item and earlier rounds
        ASSERT_EQ(GetMenuItemCount(fifth), first + 3);
        EXPECT_TRUE(GetMenuState(fifth, first, MF_BYPOSITION) & MF_SEPARATOR);
        EXPECT_EQ(GetMenuItemID(fifth, first + 1), static_cast<UINT>(convert.id));
        EXPECT_EQ(menu_text(fifth, first + 1), CONVERT_CAPTION);
        EXPECT_EQ(GetMenuItemID(fifth, first + 2), static_cast<UINT>(automatic.id));
        EXPECT_EQ(menu_text(fifth, first + 2), AUTO_CAPTION);
        // The other four submenus and the bar itself must stay as they were.
        EXPECT_EQ(menu.item_counts(), (std::vector<int>{1, 1, 1, 1, first + 3, 5}));
    }
}

TEST_F(BeckyPlugin, OtherMenuTypesChangeNothing) {
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_TRUE(dir.copied());
    ASSERT_NE(dir.load(), nullptr);
    // 0x10000 has zero in its low 16 bits, so a comparison cut to 16 bits would take it for type
    // 0.
    for (int type : {1, 2, 3, 4, -1, 0x10000}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(dir.menu_init(menu.bar, type), 0);
        EXPECT_TRUE(host().commands.empty());
        EXPECT_TRUE(host().state_callbacks.empty());
        EXPECT_EQ(menu.item_counts(), (std::vector<int>{1, 1, 1, 1, 1, 5}));
    }
}

struct ConversionCase {
    const char* name;
    std::string message;
    std::string expected; // without the footer; empty: what the driver makes of it
};

TEST_F(BeckyPlugin, ConvertCommandHandsTheJoinedTextWithTheFooter) {
    // The expected texts show the line rules: the CR of a CR LF pair is dropped, while a CR with
    // no LF after it stays. "A\n" gains one more newline, because the text after its last line end
    // counts as an empty last line.
    const ConversionCase cases[] = {
        {"empty", "", "\n"},
        {"one letter", "A", "A\n"},
        {"ended line", "A\n", "A\n\n"},
        {"CRLF around an empty line", "A\r\n\r\nB\r\n", "A\n\nB\n\n"},
        {"last line keeps its CR", "XYZ\r", "XYZ\r\n"},
        {"wrapped paragraphs", data_file("wrapped.txt"), ""},
    };
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_NO_FATAL_FAILURE(load_with_commands(dir));
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one loaded plug-in, so the record of texts and the counters are cleared
        // to make the checks below cover this case alone.
        host().message = c.message;
        host().handed.clear();
        host().allocs = host().frees = 0;
        choose(0);
        // The cases written out by hand give their text without the footer; the long file leaves
        // it to the join driver.
        const std::string expected = c.expected.empty() ? joined(c.message) : c.expected + FOOTER;
        EXPECT_EQ(handed_texts(), std::vector<std::string>{expected});
        // Ties the texts written out by hand to the join driver, so both must agree with what the
        // plug-in handed over.
        EXPECT_EQ(expected, joined(c.message));
        // The kernel's blocks come from the host too: its handle and its
        // window's twelve records, besides the text, output and line window.
        EXPECT_GE(host().allocs, 16);
        EXPECT_EQ(host().allocs, host().frees);
        EXPECT_TRUE(host().live_blocks.empty());
    }
    // The convert command works on the message already shown; unlike the automatic command it must
    // not have the host select it again.
    EXPECT_TRUE(host().selected.empty());
}

// Follows one settings file through off, on, another folder and off again. The key is the folder's
// name, so switching host().folder is enough to see that one folder's setting does not affect
// another.
TEST_F(BeckyPlugin, AutomaticConversionIsPerFolder) {
    const std::string inbox = host().folder;
    const std::string outbox = "1234abcd.mb\\!!!!Outbox\\";
    host().message = data_file("wrapped.txt");
    const std::vector<std::string> once = {joined(host().message)};
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_NO_FATAL_FAILURE(load_with_commands(dir));
    const std::string ini = dir.file("zemrakB2.ini");

    // Off everywhere while there is no settings file.
    EXPECT_EQ(state_of(convert_id()), 0u);
    EXPECT_EQ(state_of(auto_id()), 0u);
    dir.open_mail();
    EXPECT_TRUE(host().handed.empty());
    // Asking for the state and opening a message only read the setting, so they must not create
    // the file.
    EXPECT_FALSE(file_exists(ini));

    // On in the inbox: written, and the message opened again converts.
    choose(1);
    EXPECT_EQ(ini_keys(ini), std::vector<std::string>{inbox});
    EXPECT_EQ(ini_value(ini, inbox), "1");
    // Switching makes the host select the current mail again, which calls the plug-in's mail
    // export. That is where the converted text below comes from, as the test itself has not called
    // open_mail() since the switch.
    EXPECT_EQ(host().selected, std::vector<std::string>{host().mail});
    EXPECT_EQ(handed_texts(), once);
    EXPECT_EQ(state_of(convert_id()), 1u);
    EXPECT_EQ(state_of(auto_id()), 2u);
    EXPECT_EQ(state_of(convert_id() | 0x7fff0000), 1u) << "only the low 16 bits count";
    EXPECT_EQ(state_of(auto_id() | 0x10000), 2u);
    // An id that belongs to neither command gets 0 even while the folder is switched on.
    EXPECT_EQ(state_of(auto_id() + 1), 0u);
    host().handed.clear();
    dir.open_mail();
    EXPECT_EQ(handed_texts(), once);

    // The outbox stays off.
    host().folder = outbox;
    host().handed.clear();
    dir.open_mail();
    EXPECT_TRUE(host().handed.empty());
    EXPECT_EQ(state_of(convert_id()), 0u);
    EXPECT_EQ(state_of(auto_id()), 0u);

    // Off again in the inbox.
    host().folder = inbox;
    choose(1);
    EXPECT_EQ(ini_value(ini, inbox), "0");
    // Switching off rewrites the value under the same key; it neither removes the key nor adds a
    // second one.
    EXPECT_EQ(ini_keys(ini), std::vector<std::string>{inbox});
    EXPECT_EQ(host().selected.size(), 2u);
    // The message was selected a second time, but with the folder now off this must hand over
    // nothing, so the reader sees the plain text again.
    EXPECT_TRUE(host().handed.empty());
    EXPECT_EQ(state_of(convert_id()), 0u);
    EXPECT_EQ(state_of(auto_id()), 0u);
    dir.open_mail();
    EXPECT_TRUE(host().handed.empty());
}

TEST_F(BeckyPlugin, AnyNonZeroValueCountsAsOn) {
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_NO_FATAL_FAILURE(load_with_commands(dir));
    const std::string ini = dir.file("zemrakB2.ini");
    const std::string folder = host().folder;
    // Written after the plug-in was loaded and its menu set up, so the test passes only if the
    // setting is read when it is needed and not kept from an earlier moment.
    WritePrivateProfileStringA(SECTION, folder.c_str(), "2", ini.c_str());

    dir.open_mail();
    EXPECT_EQ(handed_texts(), std::vector<std::string>{joined(host().message)});
    EXPECT_EQ(state_of(convert_id()), 1u);
    EXPECT_EQ(state_of(auto_id()), 2u);

    host().handed.clear();
    choose(1);
    // Switching goes from any non-zero value to "0", so a stored "2" does not turn into "1" first.
    EXPECT_EQ(ini_value(ini, folder), "0");
    EXPECT_TRUE(host().handed.empty()) << "the re-opened message must not convert";
}

TEST_F(BeckyPlugin, NoCurrentFolderLeavesTheSettingsAlone) {
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_NO_FATAL_FAILURE(load_with_commands(dir));
    const std::string ini = dir.file("zemrakB2.ini");
    // Two entries guard against a missing folder name being passed on as a null key:
    // WritePrivateProfileStringA would then delete the entire section, and reading would return
    // the list of keys.
    WritePrivateProfileStringA(SECTION, "Inbox", "1", ini.c_str());
    WritePrivateProfileStringA(SECTION, "Outbox", "2", ini.c_str());
    const std::string before = read_file(ini);
    host().no_folder = true;

    EXPECT_EQ(state_of(convert_id()), 0u);
    dir.open_mail();
    choose(1);
    // Comparing the whole file also catches an entry with an empty name or a reordered section,
    // which a look at single keys could miss.
    EXPECT_EQ(read_file(ini), before);
    EXPECT_TRUE(host().handed.empty());
}

struct PlaceCase {
    const char* subdir;
    const char* file_name;
    // The plug-in file's own name with its last extension replaced, or with ".ini" added when it
    // has none.
    const char* settings_name;
};

TEST_F(BeckyPlugin, SettingsFileLiesBesideThePlugin) {
    const PlaceCase cases[] = {
        {"", "zemrakB2.dll", "zemrakB2.ini"},
        {"plugins", "zemrakB2", "zemrakB2.ini"},
        {"Becky!.v2\\plug.ins", "zemrakB2", "zemrakB2.ini"},
        {"plug.ins", "zemrak.B2.dll", "zemrak.B2.ini"},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.subdir) + " " + c.file_name);
        // Each case is a fresh start: the host forgets the commands of the previous plug-in, which
        // has been unloaded, so choose(1) reaches the one loaded in this pass. The local menu
        // hides the fixture's for the same reason.
        reset_host();
        HostMenu menu;
        PluginDir dir(c.subdir, c.file_name);
        ASSERT_TRUE(dir.copied());
        ASSERT_NE(dir.load(), nullptr);
        dir.menu_init(menu.bar, 0);
        choose(1);
        EXPECT_EQ(ini_value(dir.file(c.settings_name), host().folder), "1");
        // The exact set shows that the settings file has the right name and that nothing else was
        // written beside the plug-in.
        EXPECT_EQ(files_in(dir.folder()),
                  (std::set<std::string>{c.file_name, "zemrak.dll", c.settings_name}));
        if (*c.subdir) {
            // For "Becky!.v2\\plug.ins" this is "Becky!.v2"; without a backslash find() gives npos
            // and substr() takes the whole name.
            const std::string top =
                std::string(c.subdir).substr(0, std::string(c.subdir).find('\\'));
            // The root may hold only that folder. Cutting the path at the first dot would put a
            // "Becky!.ini" here.
            EXPECT_EQ(files_in(dir.root()), std::set<std::string>{top});
        }
    }
}

TEST_F(BeckyPlugin, SettingsPathTooLongReadsOffAndWritesNothing) {
    struct LengthCase {
        size_t plugin_path_length;
        bool usable; // the path with ".ini" appended fits in 260 bytes
    };
    // The two sides of the limit: 255 + 4 for ".ini" + 1 for the closing zero is exactly 260,
    // while 256 makes 261.
    for (const LengthCase c : {LengthCase{255, true}, LengthCase{256, false}}) {
        SCOPED_TRACE(c.plugin_path_length);
        reset_host();
        HostMenu menu;
        // The file name has no extension, so ".ini" makes the path longer instead of replacing
        // something. The ASSERT that follows checks the length that padding_for worked out.
        PluginDir dir(PluginDir::padding_for(c.plugin_path_length, "zemrakB2"), "zemrakB2");
        ASSERT_EQ(dir.plugin_path().size(), c.plugin_path_length);
        ASSERT_TRUE(dir.copied());
        ASSERT_NE(dir.load(), nullptr);
        dir.menu_init(menu.bar, 0);
        choose(1);
        dir.open_mail();
        std::set<std::string> files = {"zemrakB2", "zemrak.dll"};
        if (c.usable) files.insert("zemrakB2.ini");
        // When the path is too long, no file with a shortened name may appear either.
        EXPECT_EQ(files_in(dir.folder()), files);
        EXPECT_EQ(state_of(auto_id()), c.usable ? 2u : 0u);
        // On: converted when re-opened by the command and when opened again.
        EXPECT_EQ(host().handed.size(), c.usable ? 2u : 0u);
    }
}

TEST_F(BeckyPlugin, FailedAllocationsHandOverAllOrNothing) {
    host().message = data_file("wrapped.txt");
    const std::string expected = joined(host().message);
    PluginDir dir("", "zemrakB2.dll");
    ASSERT_NO_FATAL_FAILURE(load_with_commands(dir));
    choose(0);
    // A run without failures shows how many blocks one conversion asks for; the loop then makes
    // each of these requests fail in turn.
    const long allocations = host().allocs;
    ASSERT_EQ(handed_texts(), std::vector<std::string>{expected});

    for (long k = 1; k <= allocations; ++k) {
        SCOPED_TRACE(k);
        // Reset for every k, so the comparison of the two counters below covers this conversion
        // alone.
        host().allocs = host().frees = 0;
        host().handed.clear();
        host().fail_alloc_at = k;
        choose(0);
        EXPECT_TRUE(host().live_blocks.empty());
        // The failed request is counted in allocs but gives no block to return, so a run that
        // stops at its fifth request must show 5 allocs and 4 frees.
        EXPECT_EQ(host().frees, host().allocs - 1);
        const std::vector<std::string> handed = handed_texts();
        // Either nothing or the complete text is accepted; a text cut off where memory ran out
        // would match neither.
        EXPECT_TRUE(handed.empty() || handed == std::vector<std::string>{expected});
    }
}

} // namespace
