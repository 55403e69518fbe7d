// The plug-in's fixed texts, byte for byte in Shift-JIS (code page 932), as
// the host shows them. Each escaped string carries its glyphs in a comment.
#ifndef ZEMRAK_BECKY_STRINGS_H
#define ZEMRAK_BECKY_STRINGS_H

// Menu type and submenu that receive the two commands.
constexpr int MENU_TYPE_MAIN = 0;
constexpr int COMMAND_SUBMENU = 4; // the fifth submenu

// 行連結変換を行う（表示のみ）
constexpr char CONVERT_DESCRIPTION[] = "\x8d\x73\x98\x41\x8c\x8b\x95\xcf\x8a\xb7\x82\xf0\x8d\x73"
                                       "\x82\xa4\x81\x69\x95\x5c\x8e\xa6\x82\xcc\x82\xdd\x81\x6a";
// ZEMRAK: 行連結変換表示
constexpr char CONVERT_CAPTION[] = "ZEMRAK: "
                                   "\x8d\x73\x98\x41\x8c\x8b\x95\xcf\x8a\xb7\x95\x5c\x8e\xa6";

// このフォルダ内で常に行連結変換（表示のみ）
constexpr char AUTO_DESCRIPTION[] = "\x82\xb1\x82\xcc\x83\x74\x83\x48\x83\x8b\x83\x5f\x93\xe0"
                                    "\x82\xc5\x8f\xed\x82\xc9\x8d\x73\x98\x41\x8c\x8b\x95\xcf"
                                    "\x8a\xb7\x81\x69\x95\x5c\x8e\xa6\x82\xcc\x82\xdd\x81\x6a";
// ZEMRAK: このフォルダ内で常に変換表示
constexpr char AUTO_CAPTION[] = "ZEMRAK: "
                                "\x82\xb1\x82\xcc\x83\x74\x83\x48\x83\x8b\x83\x5f\x93\xe0"
                                "\x82\xc5\x8f\xed\x82\xc9\x95\xcf\x8a\xb7\x95\x5c\x8e\xa6";

// The plug-in information record.
constexpr char PLUGIN_NAME[] = "ZEMRAK plug-in for Becky!";
constexpr char PLUGIN_VENDOR[] = "sorvelind";
constexpr char PLUGIN_VERSION[] = "0.2";
// 折り返し改行を判断して取り除きます
constexpr char PLUGIN_DESCRIPTION[] = "\x90\xdc\x82\xe8\x95\xd4\x82\xb5\x89\xfc\x8d\x73\x82\xf0"
                                      "\x94\xbb\x92\x66\x82\xb5\x82\xc4\x8e\xe6\x82\xe8\x8f\x9c"
                                      "\x82\xab\x82\xdc\x82\xb7";

// Settings file: one key per folder in this section, "1" on, "0" off.
constexpr char AUTO_SECTION[] = "AutoExecOnFolder";
constexpr char SWITCH_ON[] = "1";
constexpr char SWITCH_OFF[] = "0";

#endif
