// The viewer menu: the two commands appear in the fourth submenu only for
// the viewer's menu code, registered with the host.
#include "host_fixture.h"

#include <memory>

namespace {

// The one menu code for which the plug-in adds its items.
constexpr int VIEWER_MENU = 201;
constexpr int SUBMENUS = 5;

// What the tests compare of a menu entry. Equality covers all three fields, so a separator never
// equals a command with the same identifier.
struct MenuItem {
    UINT id;
    std::string text;
    bool separator;

    bool operator==(const MenuItem& other) const {
        return id == other.id && text == other.text && separator == other.separator;
    }
};

// Lets GoogleTest print the items of a failed comparison in readable form.
std::ostream& operator<<(std::ostream& out, const MenuItem& item) {
    return out << (item.separator ? "separator" : "item") << ' ' << item.id << " \"" << item.text
               << '"';
}

// A viewer's menu bar of five submenus, each holding one item of its own.
class ViewerMenu {
  public:
    ViewerMenu() : bar_(CreateMenu()) {
        // Submenu i holds a single item with identifier 100 + i, so submenu 3 starts with 103 and
        // any foreign item stands out.
        for (int i = 0; i < SUBMENUS; ++i) {
            HMENU submenu = CreatePopupMenu();
            AppendMenuA(submenu, MF_STRING, 100 + i, "host item");
            AppendMenuA(bar_, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), "host menu");
        }
    }
    // Destroying the bar also destroys the submenus attached to it, so they need no cleanup of
    // their own.
    ~ViewerMenu() { DestroyMenu(bar_); }
    HMENU handle() const { return bar_; }

    // Reads one submenu, counted from 0, by position, because separators have no identifier to
    // find them by.
    std::vector<MenuItem> items(int submenu) const {
        HMENU menu = GetSubMenu(bar_, submenu);
        std::vector<MenuItem> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // Starts empty, so an entry without text, such as a separator, yields an empty string.
            char text[64] = "";
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            const bool separator = (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
            items.push_back({GetMenuItemID(menu, i), text, separator});
        }
        return items;
    }

  private:
    HMENU bar_;
};

MenuItem host_item(int submenu) {
    return {static_cast<UINT>(100 + submenu), "host item", false};
}
MenuItem separator() {
    return {0, "", true};
}
MenuItem convert_item(UINT id) {
    return {id, sjis(u8"行連結変換"), false};
}
MenuItem display_mode_item(UINT id) {
    return {id, sjis(u8"行連結変換表示モード"), false};
}

// Both commands are registered with the number 0, so their records are identical and only the
// returned identifiers differ.
const HostCall REGISTRATION{"APARegistCallback", nullptr, "", 0};

TEST_F(AlmailHost, ViewerMenuGetsSeparatorAndTwoRegisteredCommands) {
    ViewerMenu menu;
    plugin().view_init_menu(0, menu.handle(), VIEWER_MENU);

    const std::vector<UINT> ids = host::registered_ids();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(host::take_calls(), (std::vector<HostCall>{REGISTRATION, REGISTRATION}));
    // Index 3 is the fourth submenu. The new items follow the host's own, and each carries the
    // identifier the host returned for it: the first for converting, the second for the display
    // mode.
    EXPECT_EQ(menu.items(3), (std::vector<MenuItem>{host_item(3), separator(), convert_item(ids[0]),
                                                    display_mode_item(ids[1])}));
    for (int submenu : {0, 1, 2, 4})
        EXPECT_EQ(menu.items(submenu), std::vector<MenuItem>{host_item(submenu)}) << submenu;
}

// The plug-in does not look for items it added earlier. Two set-ups of one menu give two groups
// and four identifiers, and the first group keeps its own.
TEST_F(AlmailHost, EveryViewerMenuSetUpAppendsAndRegistersAgain) {
    ViewerMenu menu;
    plugin().view_init_menu(0, menu.handle(), VIEWER_MENU);
    plugin().view_init_menu(0, menu.handle(), VIEWER_MENU);

    const std::vector<UINT> ids = host::registered_ids();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(menu.items(3),
              (std::vector<MenuItem>{host_item(3), separator(), convert_item(ids[0]),
                                     display_mode_item(ids[1]), separator(), convert_item(ids[2]),
                                     display_mode_item(ids[3])}));
}

TEST_F(AlmailHost, OtherMenuCodesChangeNothing) {
    // The value 201 + 65536 has the same low 16 bits as 201, so it catches a comparison that cuts
    // the code to a word; -201 catches one that ignores the sign.
    for (int code : {0, 1, 200, 202, 203, -201, 201 + 65536}) {
        SCOPED_TRACE(code);
        ViewerMenu menu;
        plugin().view_init_menu(0, menu.handle(), code);
        for (int submenu = 0; submenu < SUBMENUS; ++submenu)
            EXPECT_EQ(menu.items(submenu), std::vector<MenuItem>{host_item(submenu)});
        // Also empties the record, so each code is judged by its own calls.
        EXPECT_TRUE(host::take_calls().empty());
    }
}

} // namespace
