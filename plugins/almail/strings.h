// The plug-in's fixed texts, byte for byte in Shift-JIS (code page 932), as
// the host shows them. Each escaped string carries its glyphs in a comment.
#ifndef ZEMRAK_ALMAIL_STRINGS_H
#define ZEMRAK_ALMAIL_STRINGS_H

// The name the host lists the plug-in under; also fills the load-failure text.
constexpr char PLUGIN_NAME[] = "ZEMRAK DLL Plugin Interface";

// The host executable whose plug-in functions are bound at load.
constexpr char HOST_MODULE[] = "Almail.exe";

// 行連結変換
constexpr char CONVERT_CAPTION[] = "\x8d\x73\x98\x41\x8c\x8b\x95\xcf\x8a\xb7";
// 行連結変換表示モード
constexpr char DISPLAY_MODE_CAPTION[] = "\x8d\x73\x98\x41\x8c\x8b\x95\xcf\x8a\xb7"
                                        "\x95\x5c\x8e\xa6\x83\x82\x81\x5b\x83\x68";

// AL-Mail32 行連結プラグイン Ver. 0.2 (use ZEMRAK.DLL)
constexpr char VERSION_TEXT[] = "AL-Mail32 "
                                "\x8d\x73\x98\x41\x8c\x8b\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93"
                                " Ver. 0.2 (use ZEMRAK.DLL)";
// プラグイン情報
constexpr char VERSION_CAPTION[] = "\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\x8f\xee\x95\xf1";

// プラグイン「%s」でエラーが発生しました。\r\n
// AL-Mail32とプラグインのバージョンを確認してください
constexpr char LOAD_ERROR_FORMAT[] =
    "\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\x81\x75%s\x81\x76\x82\xc5\x83\x47\x83\x89\x81\x5b"
    "\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\r\n"
    "AL-Mail32"
    "\x82\xc6\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\x82\xcc\x83\x6f\x81\x5b\x83\x57\x83\x87"
    "\x83\x93\x82\xf0\x8a\x6d\x94\x46\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
// プラグインエラー
constexpr char LOAD_ERROR_CAPTION[] = "\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\x83\x47\x83\x89"
                                      "\x81\x5b";

#endif
