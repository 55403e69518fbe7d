// The reading rules on small layouts of real mail: which breaks they join.
// Each case is UTF-8 text, turned into CP932; "~" marks a break that must be
// joined, every other break must stay.
#include "layout_marks.h"
#include "reading_window.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

// Turns a literal of this file into the CP932 bytes that the reading window is fed and that
// codes_of splits into codes. The buffer is sized for the worst case before the call and cut to
// the written length after it, so the result carries no padding: "日本", 6 bytes of UTF-8, gets a
// buffer of 28 bytes and comes back as 4.
std::string to_cp932(const std::string& utf8) {
    // iconv_open takes the target encoding first and the source second. Swapped, the same call
    // would read the UTF-8 literals as CP932.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    // A character takes at least one byte in UTF-8 and at most two in CP932, so twice the input
    // size holds every conversion. The 16 bytes on top keep the buffer from having size zero for
    // an empty line, which the layouts use between paragraphs.
    std::string out(utf8.size() * 2 + 16, '\0');
    // iconv takes its input through a pointer to non-const char, though it only reads the bytes.
    // The cast meets that signature, and the caller's string stays as it was.
    char* in = const_cast<char*>(utf8.data());
    // iconv counts both of these down as it works. What is left of out_left afterwards is the only
    // record of how many bytes were written, so it has to start at the full size of the buffer.
    size_t in_left = utf8.size(), out_left = out.size();
    // iconv moves this pointer forward while it writes, so it is a copy and not the string's own
    // pointer. The string must not be resized before the conversion is done, or the pointer would
    // no longer point into its buffer.
    char* o = out.data();
    iconv(cd, &in, &in_left, &o, &out_left);
    iconv_close(cd);
    // The bytes written are the buffer's size less what was left over. For "日本" that is 28 - 24 =
    // 4. Without this cut the zero bytes of the unused tail would reach the window as part of the
    // line, and a NUL is one of the bytes that keep a break from being joined.
    out.resize(out.size() - out_left);
    return out;
}

// One case of the table below: a whole message with the wanted answer written into it. Keeping the
// marks in the text means that a line can be added or taken out without counting positions in a
// separate list of expected breaks.
struct Layout {
    // Printed when the case fails, and the only thing that tells one layout from another there, so
    // it says what is special about the text and which breaks are in doubt.
    const char* what;
    // The text is read as a C string and so ends at its first NUL. A line that holds a NUL cannot
    // be written here, which is why the test of bad bytes further down feeds its window by hand.
    const char* text; // lines end in "\n", or in "~\n" where the break is a fold
};

// What each break became: "~" joined, "|" kept.
std::string judge(const std::string& marked, std::string* expected) {
    // The lines without their marks, already in CP932. They are gathered in full before the first
    // one is fed, and the vector lives until the function returns, so the bytes handed to the
    // window stay in place through settle.
    std::vector<std::string> lines;
    // The caller's string is filled by appending, so it is emptied first. Otherwise a string used
    // for two layouts would carry the answers of the first into the second.
    expected->clear();
    // Start of the line being cut out, as a byte offset into the UTF-8 text. Searching for the
    // newline byte by byte is sound in UTF-8, where no byte of a longer character has the value of
    // an ASCII one.
    size_t at = 0;
    // One turn for each line, empty ones included: two newlines in a row give a line of length
    // zero, which is fed like the others because it separates paragraphs and has a break of its
    // own. The loop ends when the offset stands behind the last newline.
    while (at < marked.size()) {
        // Each text must end in a newline, the last line too. The next start is end + 1, and with
        // no newline found that sum would wrap round to 0, the start of the text.
        size_t end = marked.find('\n', at);
        std::string line = marked.substr(at, end - at);
        // Only a "~" right before the newline is a mark. One elsewhere is text, as in the line "
        // - ~/.zemrak/reading.conf". The test for an empty line comes first because back() must
        // not be called on an empty string.
        bool fold = !line.empty() && line.back() == '~';
        // The mark is removed before the conversion, so the rules never see it and it adds nothing
        // to the line's width. A blank before it stays: "before ~" is fed as "before " with its
        // trailing blank, and " ~" as a line of one blank.
        if (fold) line.pop_back();
        // Converted line by line and not as a whole text, because the window takes one line at a
        // time, without its newline.
        lines.push_back(to_cp932(line));
        *expected += fold ? '~' : '|';
        // Steps over the newline. After the last line this equals the size of the text, which ends
        // the loop without an extra empty line.
        at = end + 1;
    }
    // The loop wrote one sign for each line, but n lines have n - 1 breaks. A message of six lines
    // whose third ends in "~" gives "||~|||" in the loop and "||~||" here. The text needs at least
    // one line, since pop_back must not be called on an empty string.
    expected->pop_back(); // no break after the last line
    // A new window for each layout, so that no line, width or count of an earlier message can bear
    // on this one. Widths are told from the text itself, and the layouts fold at many different
    // ones.
    reading::ReadingWindow window;
    // Filled by settle. The entry at index i is read below as the break after line i, the same
    // order in which the expected signs were written.
    std::vector<reading::BreakDecision> decisions;
    for (const std::string& line : lines)
        window.add(line.data(), static_cast<uint32_t>(line.size()));
    // Called once, after the whole message has been added. Many layouts can only be decided with
    // the lines below a break in view: the title of one says that a paragraph's width is shown by
    // the other paragraphs, and those stand under it.
    window.settle(true, decisions);
    // Built from the decisions alone, in the same alphabet as the expected string, so that a plain
    // string comparison checks all breaks of a message at once.
    std::string got;
    // The last entry is left out, as the last sign was taken off the expected string. The bound is
    // written i + 1 < size because size - 1 would wrap round for an empty vector. If the number of
    // decisions were wrong, the two strings would differ in length and the layout would fail.
    for (size_t i = 0; i + 1 < decisions.size(); ++i)
        got += decisions[i].join ? '~' : '|';
    // Only join is compared here. What a join drops and whether it puts a space in between is left
    // to the last test of the file.
    return got;
}

// Neighbouring literals form one string, so the lines of a text have no commas between them; the
// only comma of a case stands between its title and its text. Many texts set a fold next to a near
// twin that must stay: the address moved whole under "E-mail:" joins, the short one under "Web:"
// does not. When a rule is changed, both halves of such a pair have to hold, so a case is best
// extended with its counterpart.
const Layout layouts[] = {
    {"greeting, prose folded at 64 columns, a signature after \"-- \"",
     "いつもお世話になっております。\n"
     "開発部の山田です。\n"
     "\n"
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。~\n"
     "ご不明な点がありましたら、いつでもご連絡ください。\n"
     "\n"
     "-- \n"
     "株式会社サンプル\n"
     "開発部　山田　太郎\n"},
    {"a quoted reply at two depths, each folded, marks repeated",
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直~\n"
     "> したところ、設定ファイルの場所が古い版のままになっていました。~\n"
     "> 修正した版を添付しますので、お手数ですがもう一度お試しくださ~\n"
     "> い。ご不明な点がありましたら、いつでもご連絡ください。\n"
     "> > 設定ファイルはどこに置けばよいのでしょうか。マニュアルを読~\n"
     "> > んでも書かれている場所にはありませんでした。古い版の場所と~\n"
     "> > 新しい版の場所のどちらが正しいのか教えてください。\n"
     "\n"
     "承知しました。\n"},
    {"labels whose keys are padded to line up, the first as long as the text's folds",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直~\n"
     "したところ、設定ファイルの場所が古い版のままになっていました~\n"
     "。修正した版を添付しますので、お手数ですがもう一度お試しくだ~\n"
     "さい。説明会を次のとおり開きます。\n"
     "\n"
     "日時　　：６月１２日（水）１０時から１２時まで、本社三階にて\n"
     "場所　　：第二会議室\n"
     "申込締切：６月５日（水）\n"},
    {"a list with a hanging indent, and labels",
     "日時：６月１２日（水）１０時から１２時まで\n"
     "場所：本社三階の会議室\n"
     "\n"
     "・インストールの手順を見直したところ、設定ファイルの場所が古い~\n"
     "　版のままになっていました。修正した版を添付しますので、お手数~\n"
     "　ですがもう一度お試しください。\n"
     "・ご不明な点がありましたら、いつでもご連絡ください。担当の者が~\n"
     "　すぐにお返事いたします。\n"},
    {"ASCII words across a fold",
     "Debian のパッケージは apt-get install で入れられますが、新しい~\n"
     "version の apt では apt install と短く書くこともできます。入れた~\n"
     "パッケージの一覧は dpkg -l で見られ、消すときは apt remove を使~\n"
     "います。設定ファイルも消すには apt purge を使ってください。\n"},
    {"a message whose mail program counted 30 characters",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直~\n"
     "したところ、設定ファイルの場所が古い版のままになっていました~\n"
     "。修正した版を添付しますので、お手数ですがもう一度お試しくだ~\n"
     "さい。ご不明な点がありましたら、いつでもご連絡ください。\n"
     "\n"
     "よろしくお願いします。\n"},
    {"a message folded at 32 characters whose folds cut Japanese only, as long at 64 columns; "
     "no line is longer than 32 characters: a URL moved under its label",
     "先週の打ち合わせで決まった作業の分担と日程を、資料にまとめて共有~\n"
     "フォルダに置きました。皆さんの担当する部分に間違いがないか、金曜~\n"
     "日までに確かめていただけますでしょうか。日程に無理がある場合には~\n"
     "早めにお知らせください。\n"
     "\n"
     "資料の置き場所は次のとおりです。\n"
     "URL:~\n"
     "https://www.example.com/share/2024/schedule.html\n"},
    {"a message folded at 35 characters whose only line at the width holds ASCII: the width "
     "guessed from the longest fold in columns is exceeded by the last line, which is no longer "
     "than 35 characters",
     "もう一つのやり方は、Ctrl+Shift+T のキーでタブを開き直すこ~\n"
     "とです。このキーが効かない場合は、履歴の画面をいったん開きます。\n"
     "そこから、もとのページを選んでください。\n"
     "\n"
     "うまくいかないときは、お手数ですが当社のサポート窓口までご連絡ください。\n"},
    {"a short message: one fold, nothing else as long",
     "田中様\n"
     "\n"
     "ご依頼の資料を添付いたします。内容をご確認のうえ、修正が必要な~\n"
     "箇所がございましたら、今週中にご連絡いただけますと幸いです。\n"
     "\n"
     "よろしくお願いいたします。\n"},
    {"a short message broken by hand: lines of many lengths",
     "インストールガイド全体を読む時間がなければ、\n"
     "基本的なインストールの手順を案内する文書と、うまくいかないときの\n"
     "ためのマニュアルへのリンクを読むことをお勧めします。\n"
     "この文書は、インストール作業の迅速なリハーサルで、たいていの導入に\n"
     "必要となるであろうすべての情報を含んでいます。\n"},
    {"a mail reader's markers: bracketed lines after folded prose",
     "お見積書を添付いたしましたので、ご査収のほどよろしくお願いいた~\n"
     "します。ご不明な点がございましたら、佐藤までお問い合わせください。\n"
     "\n"
     "[-- Attachment #2: mitsumori.pdf --]\n"
     "[-- Type: application/pdf, Encoding: base64, Size: 0.1K --]\n"
     "【お知らせ】\n"
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。\n"},
    {"lines with terminal codes stay",
     "\x1b]9;1590\a[-- Attachment #2: mitsumori.pdf --]\n"
     "\x1b]9;1590\a[-- Type: application/pdf, Encoding: base64, Size: 0.1K --]\n"},
    {"a reply folded at 60 columns: quoted lines folded again with the rest left bare, "
     "which joins back, then folds at the quoted text's own width",
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見~\n"
     "直した~\n"
     "> ところ、設定ファイルの場所が古い版のままになっていました。~\n"
     "修正し~\n"
     "> た版を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "ご指摘ありがとうございます。設定ファイルの場所を直した版を明~\n"
     "日までにお送りしますので、お待ちいただけますでしょうか。よろ~\n"
     "しくお願いします。\n"
     "\n"
     "> 承知しました。\n"
     "了解です。\n"
     "> 明日までにお願いします。\n"},
    {"a reply at 61 columns that folded the quoted lines again with the marks "
     "repeated: the sender's lines at 60 are made whole again, and their own folds "
     "join",
     "> 山田様\n"
     "> こんにちは。\n"
     "> 開発部の鈴木です。\n"
     "> Debian のアーカイブ管理スクリプトは、パッケージを unstable~\n"
     "> から testing へ移す前に、そのパッケージが十分な期間 (約十日~\n"
     "> 間) unstable にあったことと、RC バグが新たに報告されていな~\n"
     "> い~\n"
     "> ことを確かめます。さらに testing にある他のパッケージと矛盾~\n"
     "> しないことも確かめます。\n"
     ">\n"
     "> このため testing は比較的新しく、しかも使いやすい状態に保た~\n"
     "> れています。ただし security チームによる更新は stable ほど~\n"
     "> 早~\n"
     "> くは届きませんので、外部に公開するサーバーには stable を使~\n"
     "> う~\n"
     "> ことをお勧めいたします。\n"},
    {"the same reply with two quoted lines cut in two: their rests join the next line "
     "where the break cuts a word",
     "> 山田様\n"
     "> こんにちは。\n"
     "> 開発部の鈴木です。\n"
     ">\n"
     "> このため testing は比較的新しく、しかも使いやすい状態に保た~\n"
     "> れています。ただし security チームによる更新は stable ほど~\n"
     "> 早~\n"
     "> くは届きませんので、外部に公開するサーバーには stable を使~\n"
     "> う~\n"
     "> ことをお勧めいたします。\n"},
    {"a reply at 72 columns that left the rests of quoted lines folded at 80 bare: a "
     "paragraph of one such line and the sender's fold under it joins, its width shown by "
     "the other paragraphs' lines made whole",
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直したところ~\n"
     "、設定ファ~\n"
     "> イルの場所が古い版のままになっていました。修正した版を本日あらためて添~\n"
     "付いたしま~\n"
     "> す。\n"
     ">\n"
     "> お手数ですがもう一度お試しくださいますようお願いします。古い版は消して~\n"
     "ください。\n"
     ">\n"
     "> ご不明な点がありましたら、いつでもご連絡ください。担当の者がすぐにお返~\n"
     "事いたしま~\n"
     "> す。\n"},
    {"a quotation folded three times: at 64 columns by its sender, at 62 by the reply that "
     "quoted it with \"＞\", leaving the rests bare, and at 58 by the next, which quoted it "
     "with \">\": each quoted line and its two rests join, the marks written once",
     "> 山田です。\n"
     ">\n"
     ">＞先日お送りしたパッケージの件ですが、インストールの手順~\n"
     "を見直~\n"
     ">した~\n"
     ">＞ところ、設定ファイルの場所が古い版のままになっていまし~\n"
     "た。修~\n"
     ">正し~\n"
     ">＞た版を本日あらためて添付いたしますので、お手数ですがも~\n"
     "う一度~\n"
     ">お試~\n"
     ">＞しくださいますようお願いします。ご不明な点がありました~\n"
     "ら、い~\n"
     ">つで~\n"
     ">＞もご連絡ください。\n"},
    {"a quotation folded at 64 columns by its sender, at 62 by a reply that left the rests "
     "bare, and at 58 by the next, which repeated the marks: each quoted line and its two "
     "rests join",
     "> 山田です。\n"
     ">\n"
     "> 先日お送りしたパッケージの件ですが、インストールの手順を~\n"
     "> 見直~\n"
     "した~\n"
     "> ところ、設定ファイルの場所が古い版のままになっていました~\n"
     "> 。修~\n"
     "正し~\n"
     "> た版を本日あらためて添付いたしますので、お手数ですがもう~\n"
     "> 一度~\n"
     "お試~\n"
     "> しくださいますようお願いします。ご不明な点がありましたら~\n"
     "> 、い~\n"
     "つで~\n"
     "> もご連絡ください。\n"},
    {"a reply at 56 columns that folded quoted lines after a 、 or a 。, leaving the rests "
     "bare: a rest that ends in a word the sender's fold at 60 cut joins both ways",
     "山田さん:\n"
     "> 先日お送りしたパッケージの件ですが、~\n"
     "インストールの手順を見直~\n"
     "> したところ、設定ファイルの場所が古い版のままでした。~\n"
     "直した版~\n"
     "> を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "承知しました。\n"},
    {"a quotation folded at 60 columns by its sender, at 60 by a reply that repeated the "
     "marks, and at 52 by the next: each line and its two short rests, made whole, show the "
     "sender's width, and join the sender's next line",
     "山田さん:\n"
     "> 先日お送りしたパッケージの件ですが、インストールの~\n"
     "> 手順を見~\n"
     "> 直~\n"
     "> したところ、設定ファイルの場所が古い版のままになっ~\n"
     "> ておりま~\n"
     "> し~\n"
     "> た。修正した版を本日あらためて添付いたしますので、~\n"
     "> お手数で~\n"
     "> す~\n"
     "> がもう一度お試しください。\n"
     "\n"
     "承知しました。\n"},
    {"a quotation folded at 60 columns by its sender, at 58 by a reply that repeated the "
     "marks, and at 50 by the next, which left its rests bare: each line's short rest with "
     "the marks, after the bare one, joins the sender's next line",
     "山田さん:\n"
     "> > 先日お送りしたパッケージの件ですが、インストー~\n"
     "ルの手順を~\n"
     "> > 見直~\n"
     "> > したところ、設定ファイルの場所が古い版のままに~\n"
     "なっていま~\n"
     "> > し~\n"
     "> > た。修正した版を本日あらためて添付いたしますの~\n"
     "で、お手数~\n"
     "> > です~\n"
     "> > がもう一度お試しください。\n"
     "\n"
     "承知しました。\n"},
    {"a quotation folded at 60 columns by its sender, at 61 by a reply that repeated the "
     "marks, and after a 、 by the next, which left its rest bare: both short rests join, "
     "and the sender's next line, where his fold cut a word",
     "山田さん:\n"
     "> 設定ファイルの場所は古い版のままになっていたので、~\n"
     "修正版を~\n"
     "> 添~\n"
     "> 付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "承知しました。\n"},
    {"a reply folded at 60 columns that left the rests of quoted lines bare: a rest that "
     "ends in a 、 joins the quoted text after it, where the sender's fold at 70 preferred "
     "the pause",
     "山田さん:\n"
     "> 先日お送りしたパッケージの件ですが、インストール手順を確か~\n"
     "めると、~\n"
     "> 設定ファイルの場所が古い版のままになっていましたので、修正~\n"
     "をした版を添~\n"
     "> 付します。\n"
     "\n"
     "ご指摘ありがとうございます。設定ファイルの場所を直した版を明~\n"
     "日までにお送りしますので、お待ちいただけますでしょうか。よろ~\n"
     "しくお願いします。\n"},
    {"a quotation refolded at 64 columns with one line cut in two: its short rest joins the "
     "sender's next line where a fold cut a katakana word between them, though one pair "
     "shows no width",
     "佐藤さん:\n"
     "\n"
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "> たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "> 正した版を添付します。\n"
     ">\n"
     "> このボックスに何も指定しない場合は、リンク先のファイルは現在の~\n"
     "> ブラ~\n"
     "> ウザーウィンドウに表示されます。\n"
     "\n"
     "了解です。\n"},
    {"a reply under a quoted sentence whose last words a fold cut off: the reply is no rest",
     "> 山田です。\n"
     ">\n"
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直~\n"
     "> しました。\n"
     "了解です。\n"
     "> 修正した版を添付しますので、もう一度お試しください。\n"},
    {"a message forwarded under a text folded at 76 columns, itself folded at 68: "
     "the forwarded part has a width of its own",
     "山田様\n"
     "\n"
     "いつもお世話になっております。\n"
     "開発部の鈴木です。\n"
     "\n"
     "設定ファイルの件で、開発部の担当者から apt と dpkg の両方について回答があり~\n"
     "ましたので、下記のとおり転送いたします。\n"
     "\n"
     "来週の定例会議でもこの件を取り上げる予定ですので、ご意見がありましたら事前に~\n"
     "お知らせいただけますと幸いです。\n"
     "\n"
     "---------- Forwarded message ----------\n"
     "From: 田中 次郎 <tanaka@example.com>\n"
     "Subject: 設定ファイルの件\n"
     "\n"
     "　古い版の設定ファイルは、インストールが root から行われたかどうかに~\n"
     "よって置かれる場所が違います。\n"
     "\n"
     "古い版の debian/rules では、設定ファイルの場所を dh_installdeb が決~\n"
     "めていました。新しい版では debian/conffiles に場所を書くことで、どこ~\n"
     "に置かれるかを明示するようにしています。この件の残りは、古い版から上~\n"
     "げる場合についてのみ書いています。\n"
     "\n"
     "①　古い版から上げる場合は、apt upgrade を実行する前に設定ファイルの~\n"
     "　　控えを取っておいてください。\n"
     "②　新しい版の一覧\n"
     "③　独自に書き換えた設定がある場合は、上げた後に dpkg --audit で確か~\n"
     "　　めてください。\n"
     "\n"
     "では、また。\n"},
    {"brackets a fold left alone around a URL too long for the line",
     "マニュアルの詳しい使い方は、次のページにまとめてあります。\n"
     "『インストールの手引き』\n"
     "（~\n"
     "https://www.example.jp/docs/manual/ja/install.html?lang=ja&ref=mail~\n"
     "）\n"
     "設定の例は、次のページをご覧ください。\n"
     "（~\n"
     "https://www.example.jp/docs/manual/ja/config.html?lang=ja&ref=mail~\n"
     "）。\n"},
    {"an attribution set in under the line before it stays a line of its own",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直したところ~\n"
     "、設定ファイルの場所が古い版のままになっていました。修正した版を添付し~\n"
     "ますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "In message \"設定ファイルの場所が古い版のままになっている件について\"\n"
     "    yamada.taro@example.co.jp wrote:\n"
     "> 設定ファイルの場所が古い版のままになっているようです。\n"},
    {"an attribution a fold cut before the address",
     "ご確認のほど、よろしくお願いいたします。\n"
     "\n"
     "On Sat, 9 Feb 2019 18:35:00 +0900, Taro Yamada~\n"
     "<taro.yamada@example.co.jp> wrote:\n"
     "> 設定ファイルの場所が古い版のままになっているようです。\n"},
    {"attributions a fold cut inside the address: the letters and the \">\" that start the "
     "rest end the address, no initials before a quote mark, which they are after a line "
     "of its own",
     "ご確認のほど、よろしくお願いいたします。\n"
     "\n"
     "On Sat, 9 Feb 2019 18:35:00 +0900, Taro Yamada <taro.yamada@example.co.j~\n"
     "p> wrote:\n"
     "TY> 設定ファイルの場所が古い版のままになっているようです。\n"
     "TY> 直した版をお送りください。\n"
     "\n"
     "2019年2月9日(土) 18:35 山田 太郎 <taro.yamada@exam~\n"
     "ple.co.jp>:\n"
     "> 設定ファイルの場所が古い版のままになっているようです。\n"},
    {"an attribution a fold at 24 characters cut twice, its middle piece ASCII as its head; "
     "a message ID's attribution with the name set in under it",
     "ご確認のほど、よろしくお願いいたします。\n"
     "\n"
     "2019/02/09 (Sat) 18:35,~\n"
     "Taro Yam~\n"
     "ada <taro@example.jp> wrote:\n"
     "> In <20190208091000.1234@example.co.jp>\n"
     ">  \"Jiro Sato\" 2019/02/07 (Thu)~\n"
     "> wrote:\n"
     "> > 設定ファイルの場所が古い版のままになっているようです。\n"},
    {"an attribution a fold cut at a blank it left at the start of the rest, quoted or not; "
     "a message ID's attribution set in by hand under a quote mark",
     "ご確認のほど、よろしくお願いいたします。\n"
     "\n"
     "2019/02/09 (Sat) 18:35, Taro Yamada~\n"
     " <taro.yamada@example.co.jp> wrote:\n"
     "> On Fri, 8 Feb 2019 09:10:00 +0900, Hanako Suzuki~\n"
     ">  <hanako.suzuki@example.co.jp> wrote:\n"
     "> >In <20190208091000.1234@example.co.jp>\n"
     "> >  \"Jiro Sato\" 2019/02/07 (Thu) wrote:\n"
     "> > > 設定ファイルの場所が古い版のままになっているようです。\n"},
    {"a quoted line folded again, marks repeated, its short rest cut from the sender's next "
     "line inside a word; a name under an organisation's line, then a greeting; list items",
     "> 株式会社サンプル開発部　システム管理グループ（第二課）\n"
     "> 山田さま\n"
     "> はじめまして。\n"
     ">\n"
     "> 設定ファイルの場所が古い版のままになっていたので、修正した版を添付しました。~\n"
     "> お手数ですがもう一度お試しくださ~\n"
     "> い。\n"
     ">\n"
     "> ・設定ファイルの場所が古い版のままになっていたので、修正した版を添付しました\n"
     "> ・検索→上を検索\n"
     "> ・必要なファイルを用意してください。\n"
     "\n"
     "承知しました。\n"},
    {"the blank a fold broke at before a URL left alone on a line, or the quote marks alone; "
     "a URL or a path set under an empty line by hand",
     "山田 太郎\n"
     "URL:~\n"
     " ~\n"
     "https://www.example.co.jp/support/faq/1234.html\n"
     "\n"
     "> 設定の例は、次のページにまとめてあります。詳しくは~\n"
     ">~\n"
     "> https://www.example.co.jp/docs/manual/ja/config.html\n"
     ">\n"
     "> debian/control を更新してください\n"
     "\n"
     "詳しくはこちら\n"
     "\n"
     "https://www.example.co.jp/docs/manual/ja/install.html\n"},
    {"a quoted message's title between rules that a fold cut; a rule over a line that ends in one",
     "ご確認のほど、よろしくお願いいたします。\n"
     "\n"
     "---- 山田 太郎 さんからのメッセージ (2019/02/09~\n"
     "(Sat)) ----\n"
     "> 設定ファイルの場所が古い版のままになっているようです。\n"
     "\n"
     "----------\n"
     "設定の例 ----\n"},
    {"a URL set in by a full-width blank, too long for the rest of the line, moved whole to "
     "the next: the blank left alone joins the URL, the line before it stays",
     "お申し込みはこちら↓\n"
     "　~\n"
     "https://www.example.co.jp/event/entry?id=1234\n"
     "\n"
     "ご参加をお待ちしております。\n"},
    {"an attribution a fold cut inside \"wrote:\"; a key of one letter after a word",
     "ご確認のほど、よろしくお願いいたします。\n"
     "\n"
     "  \"Taro Yamada\" 2019/02/09 (Sat) wrot~\n"
     "e:\n"
     "> 設定ファイルの場所が古い版のままになっているようです。\n"
     ">\n"
     "> 次の手順を試しました\n"
     "> e: 設定ファイルを開き直す\n"},
    {"an attribution a fold cut after the sender's name in Japanese, before the address",
     "ご確認のほど、よろしくお願いいたします。\n"
     "\n"
     "2019年2月9日(土) 18:35 山田 太郎~\n"
     "<taro.yamada@example.co.jp>:\n"
     "> 設定ファイルの場所が古い版のままになっているようです。\n"},
    {"a heading underlined by a ruled line: the paragraph under it is no signature",
     "■設定ファイルの移し方\n"
     "────────────────────\n"
     "新しい版では、インストールの際に設定ファイルを自動で移すようにしました~\n"
     "。古い版から上げる場合も、これまでのように手で直していた~\n"
     "/etc/zemrak/settings.conf がそのまま移されますので、手で直す必要は全く~\n"
     "ありません。ただし、独自に書き換えた設定がある場合は、上げる前に控えを~\n"
     "取っておいてくださいますよう、お願いいたします。\n"
     "\n"
     "以上です。\n"},
    {"a fold that took the space between an ASCII word and Japanese text, 70 columns",
     "毎日や毎週など決まった時刻に実行したい作業がある場合は、その作業を行う~\n"
     "スクリプトを用意して、定期的に実行する仕組みに任せておくのが便利です。~\n"
     "用意した各スクリプトは、毎週実行するものであれば \"/etc/cron.weekly/\"~\n"
     "に置いてください。決まった時刻になると、管理者の権限で実行されます。実~\n"
     "行される時刻は設定ファイルで変えられますが、ふだんは変える必要はありま~\n"
     "せん。\n"},
    {"a paragraph broken by hand mid-sentence, one of its lines as long as the fold "
     "width by chance",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直~\n"
     "したところ、設定ファイルの場所が古い版のままになっていました~\n"
     "。修正した版を添付しますので、お手数ですがもう一度お試しくだ~\n"
     "さい。\n"
     "\n"
     "設定ファイルの場所については、\n"
     "新しい版ではインストールの際に自動で移すようになりましたので\n"
     "手で直す必要はありません。\n"},
    {"a text broken by hand, no fold cutting a word: a paragraph without a line broken "
     "mid-sentence keeps its lines that reach the width by chance",
     "山本さん\n"
     "\n"
     "ただし設定ファイルの場所を変えると、\n"
     "ほかの値にも影響が出ます（これは移行とは\n"
     "別の話なので、あとで説明します）。\n"
     "\n"
     "新しい版で自動で移されるのは、古い版の設定ファイルのうちの\n"
     "二つだけです。\n"
     "手で書き換えた設定ファイルや、ほかのプログラムが使うものは\n"
     "新しい場所へ移されませんので、移す前に控えておいてください。\n"},
    {"a text broken by hand: a paragraph kept for a line broken mid-sentence shows it, and "
     "another paragraph keeps its line that reaches the width by chance",
     "山本さん\n"
     "\n"
     "先日お送りしたパッケージの件ですが、手順を見直したところ古い版の\n"
     "設定ファイルの場所がそのままになっていましたので、今回は\n"
     "直した版を添付いたします。\n"
     "\n"
     "お手数ですが、古い版の設定ファイルを別の所に移してから新しい版を\n"
     "入れてもう一度お試しください。\n"
     "結果はこちらでも確かめます。\n"},
    {"sentences a line, the long ones folded at 64 columns: a line made whole that ends a "
     "sentence keeps its break before a line of its own, at whatever length they show",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直した~\n"
     "ところ、古い版のままでした。\n"
     "修正した版を添付いたしますので、お試しください。\n"
     "\n"
     "新しい版では、古い版の設定ファイルを読むかどうかを起動のときに尋~\n"
     "ねるので、移さずに済みます。\n"
     "手順は前と同じです。\n"},
    {"a text broken by hand mid-sentence more often than its lines reach the width: a line "
     "that reaches it at a phrase's end stays, the fold that cuts a word joins",
     "山本さん\n"
     "\n"
     "先日お送りしたパッケージの件ですが、インストールの手順を見直したら\n"
     "設定ファイルの場所が古い版のままになっていたため\n"
     "今回は直した版を添付いたしますので\n"
     "お手数ですが\n"
     "古い版の設定ファイルを別の場所に移してから、新しい版を入れてもう一~\n"
     "度お試しください。\n"},
    {"a quoted passage broken by hand mid-sentence more often than its lines reach the width, "
     "over a reply folded at 66 columns: the quoted line that reaches it at a phrase's end "
     "stays, the reply's joins counted apart",
     "山本さん\n"
     "\n"
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直したら\n"
     "> 設定ファイルの場所が古い版のままになっていたため\n"
     "> 今回は直した版を添付いたしますので\n"
     "> お手数ですが\n"
     "> 古い版の設定ファイルを別の場所に移してから新しい版を入れてもう一度~\n"
     "> お試しください。\n"
     "\n"
     "ご連絡ありがとうございます。手順どおりに進めたところ、新しい版は無~\n"
     "事に動くようになりました。古い版の設定ファイルは別の場所に移してあ~\n"
     "りますので、必要になったときにはそちらを使うことができます。担当の~\n"
     "者にも伝えておきます。\n"},
    {"quoted text broken by hand, and a quotation in it that a reply's mail program folded "
     "again at pauses, leaving rests whose break cuts a word: the folds into the rests join",
     ">山本さん\n"
     ">\n"
     ">田中さんは書きました:\n"
     ">> 　新しい版を入れる前に、古い版の設定ファイルを移す時は、~\n"
     ">> 設定ファイルの場所が古い版のままになっていないかを先に確かめておく~\n"
     ">> 必~\n"
     ">> 要があります。手順は前と同じですが、設定ファイルの場所だけは新しい~\n"
     ">> 版~\n"
     ">> に合わせて直しておいてください。\n"
     ">\n"
     ">　古い版の設定ファイルについては、\n"
     ">別の場所に移したあとで\n"
     ">消してください。\n"
     ">設定ファイルの場所が分からない時は、\n"
     ">説明書の最後にある一覧を見ていただくか\n"
     ">私のほうまでお知らせいただければ\n"
     ">すぐにお調べいたしますので\n"
     ">お気軽にどうぞ。\n"},
    {"a quotation with a paragraph broken by hand mid-sentence, none of its breaks cutting a "
     "word: its other paragraph's line that reaches the width at a phrase's end stays",
     "山本さん\n"
     "\n"
     "> 設定ファイルの場所が古い版のままになっていたため\n"
     "> 今回は直した版を添付いたしますので、新しい版に見合う設定ファイルを\n"
     "> 使ってください。\n"
     ">\n"
     "> 新しい版をインストールする前には、古い版の設定ファイルを別の場所に\n"
     "> 移しておいてください。\n"
     "\n"
     "ご連絡ありがとうございます。\n"
     "手順どおりに進めたところ、新しい版は無事に動くようになりました。\n"},
    {"a quotation cut short with \"...\" under a sentence that ends at the width",
     "昨日のメールで次のように書かれていました。\n"
     "\n"
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "> たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "> 正した版を添付しますので、お手数ですがもう一度お試しください。\n"
     "> ...\n"
     "\n"
     "試したところ、新しい版では問題なく動きました。\n"},
    {"a quotation cut short with \"...\" under a bracket that closes a line at the width",
     "昨日のメールで次のように書かれていました。\n"
     "\n"
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "> たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "> 正した版を添付しましたので、お試しください（お手数をかけます）\n"
     "> ...\n"
     "\n"
     "試したところ、新しい版では問題なく動きました。\n"},
    {"a character-counted message: an attribution's message ID at the width, the name set in "
     "under it",
     "塩野さん、こんにちは。伊福部です。\n"
     "\n"
     "先日お送りしたパッケージの件ですが、インストールの手順を見直したところ~\n"
     "、設定ファイルの場所が古い版のままになっていました。修正した版を添付し~\n"
     "ますので、お手数ですがもう一度お試しください。内容をご確認のうえ、修正~\n"
     "が必要な点がありましたらお知らせください。\n"
     "\n"
     "In <2024030712.1234@example.ac.jp>\n"
     "  \"Yoshiki Shiono\" 2024/03/07 (Thu) ~\n"
     "wrote:\n"
     "> 設定ファイルの場所を直した版を明日までにお送りしますので、お待ちい~\n"
     "> ただけますでしょうか。古い版の設定ファイルは手で書き換えたものなの~\n"
     "> で、新しい場所へ移す前に控えておきます。\n"},
    {"a command set in after a sentence that ends at the width",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直~\n"
     "したところ、設定ファイルの場所が古いままでした。次のように実~\n"
     "行すると、設定ファイルを新しい場所へ移すことができるはずです。\n"
     "    $ sudo zemrak-migrate --config /etc/zemrak.conf\n"
     "お手数ですが、よろしくお願いいたします。\n"},
    {"a table row and a ruled line cut at the width, their rests joined back",
     "ご指摘ありがとうございます。設定ファイルの場所を直した版を明~\n"
     "日までにお送りしますので、お待ちいただけますでしょうか。よろ~\n"
     "しくお願いします。\n"
     "\n"
     "5/25（木）\t目次を作る\t\t\t本社会議室\n"
     "6/12（月）\tハードディスク起動ファイルの準備\t駅前~\n"
     "北口に集合\n"
     "7/3（月）\t索引を作る\t\t\t本社会議室\n"
     "\n"
     "━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━~\n"
     "━━━━\n"
     "株式会社サンプル　開発部\n"
     "━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━~\n"
     "━━━━\n"},
    {"a mail program that folds after the last 、 before the width, 60 columns",
     "インストールの手順を見直したところ、設定ファイルの場所が古い~\n"
     "版のままになっていたので、修正した版を添付いたしますが、~\n"
     "お手数ですがもう一度お試しいただけますでしょうか。ご不明な点~\n"
     "がありましたら、いつでもご連絡くださいますようお願いいたしま~\n"
     "す。\n"
     "\n"
     "インストールの手順を見直したところ、\n"
     "設定ファイルの場所が古い版のままになっていました。\n"
     "修正した版を添付いたしますので、\n"
     "お手数ですがもう一度お試しいただけますでしょうか。\n"},
    {"a mail program that folds after the last 、 or 。 a little before the width, 60 "
     "columns; a line written a sentence a line that ends as near it stays",
     "インストールの手順を見直したところ、設定ファイルの場所が古い~\n"
     "版のままになっていたので、修正した版を添付いたしました。~\n"
     "お手数ですがもう一度お試しいただけますでしょうか。ご不明な点~\n"
     "がありましたら、担当の者が折り返しご連絡いたしますので、~\n"
     "お名前と電話番号をお知らせくださいますようお願いいたします。\n"
     "\n"
     "設定ファイルの場所が古い版のままになっていたので、修正した版~\n"
     "を添付しましたので、お手数ですがもう一度お試しください。\n"
     "担当の者がすぐにお返事いたしますので、よろしくお願いします。\n"},
    {"a message folded at 35 characters, ASCII words moved whole, a URL longer than the "
     "width on a line of its own",
     "手順を見直したところ、設定ファイル zemrak.conf の場所が古~\n"
     "い版のままになっていました。修正した版を添付しますので、お手数ですがも~\n"
     "う一度お試しください。新しい版では設定ファイルを自動で移すようになりま~\n"
     "した。\n"
     "\n"
     "インストールの手順の詳しい説明は次のページにありますので~\n"
     "https://www.example.jp/zemrak/manual/install.html~\n"
     "をご覧ください。ご不明な点がありましたら、いつでもご連絡ください。担当~\n"
     "の者がすぐにお返事いたします。\n"},
    {"a signature whose mail address did not fit after its key, moved whole to the next "
     "line; a short address under its key stays",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "-- \n"
     "株式会社サンプル 開発部 山田 太郎 TEL: 03-1234-5678 E-mail:~\n"
     "taro.yamada@example.co.jp\n"
     "Web:\n"
     "https://www.example.co.jp/\n"},
    {"a fold that cut a word before a colon, so that the next line looks like a label, "
     "62 columns; labels after it stay",
     "設定ファイルの場所は、インストールの際に表示される設定画面のプ~\n"
     "ロパティ: 欄の一番下に書いてあります。古い版では別の場所にあり~\n"
     "ましたので、お手数ですが新しい場所に移してください。\n"
     "\n"
     "日時：5月12日（金）14時から\n"
     "場所：本社会議室\n"},
    {"a signature's rule drawn longer than the width it was folded at, under a text "
     "folded at 64 columns; two rules of one length stay",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "****************************************~\n"
     "************\n"
     "株式会社サンプル　開発部\n"
     "山田　太郎\n"
     "******************************\n"
     "\n"
     "====================\n"
     "====================\n"},
    {"a forwarded message's header, a sender's address that did not fit after the name "
     "moved to the next line; a short one stays",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "-----Original Message-----\n"
     "From: 株式会社サンプル 開発部 山田 太郎~\n"
     "<taro.yamada@example.co.jp>\n"
     "Sent: Monday, May 15, 2023 10:00 AM\n"
     "To: 鈴木 花子\n"
     "<hanako@example.jp>\n"},
    {"a forwarded message folded at 56 columns under a text folded at 70",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直したところ~\n"
     "、設定ファイルの場所が古い版のままになっていました。修正した版を添付し~\n"
     "ますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "ご不明な点がありましたら、いつでもご連絡ください。担当の者がすぐにお返~\n"
     "事いたしますので、どうぞよろしくお願いいたします。\n"
     "\n"
     "---------- Forwarded message ----------\n"
     "パッケージの一覧は設定ファイルの場所を見直したうえで新し~\n"
     "い版のインストーラから作り直すことになりましたので、お手~\n"
     "数ですが古い版の一覧は削除していただき、新しい版の一覧を~\n"
     "お使いくださいますようお願い申し上げます。\n"},
    {"a quoted passage broken by hand over a reply folded at 72 columns: the reply's "
     "joins leave the quoted breaks alone",
     "> 設定ファイルの控えを取ってから作業を始めてください。\n"
     "> 新しい版をインストールする前には、古い版の設定ファイルを\n"
     "> 別の場所に移しておく必要があります。\n"
     "お返事ありがとうございます。手順どおりに進めたところ、無事に動くようにな~\n"
     "りました。設定ファイルの場所も新しい版に合わせて直しておきました。担当の~\n"
     "者にも伝えておきます。\n"},
    {"a note broken by hand at about 31 characters, the URL in it cut by hand too: "
     "every break stays",
     "　新しい版を入れる前に、古い版の設定ファイルをすべて別の場所に\n"
     "移しておく必要があります。\n"
     "（手順：https://www.example.jp/zemr\n"
     "ak/）移したあとは、新しい版の zemrak や\n"
     "古い版を消してください。\n"},
    {"prose folded at 62 columns, then settings set in with a tab: the one that reaches "
     "the width keeps its break",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、次のように設定を書き換えてください。\n"
     "\tzemrak.reading.rules = reading; zemrak.reading.joiner = none\n"
     "\tzemrak.reading.explain = off\n"},
    {"a quoted line's bare rest, longer than the text's lines, joined back: the text's lone fold "
     "told by the lines left",
     "> 先日お送りしたパッケージの件ですが、インストールの手順を見直したところ、設定ファイルの~\n"
     "場所が古い版のままになっていましたので、修正した版を本日あらためて添付いたします。\n"
     "> お手数ですがもう一度お試しください。\n"
     "\n"
     "ご不明な点がありましたら、いつでもご連絡ください。担当の者がすぐにお~\n"
     "返事いたします。\n"},
    {"a greeting folded at 62 columns at the space between a company and its department, "
     "the space taken; a line as short that ends in kana before kana stays (left to the "
     "second pass, both were joined)",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "いつも大変お世話になっております。株式会社サンプルシステムズ~\n"
     "開発部の山田です。\n"
     "\n"
     "よろしくお願いいたします。なお、次の打ち合わせは来週月曜日に\n"
     "なりました。\n"},
    {"a URL too long for the rest of a line moved whole to the next, far short of the 62 "
     "columns, and a command's long option moved so after a line set in; a URL set under a "
     "short lead by hand stays",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しましたので、手順は~\n"
     "https://www.example.jp/zemrak/manual/install.html をご覧ください。\n"
     "\n"
     "詳しくはこちら\n"
     "https://www.example.jp/zemrak/\n"
     "\n"
     "  sudo make install~\n"
     "PREFIX=/usr/local/share/zemrak/reading-rules/with/a/long/path DESTDIR=/tmp\n"},
    {"a text without quote marks folded again at 62 columns, its reply first folded at 80 "
     "and the original message under it at 66: each line cut in two, the rests joined",
     "お返事ありがとうございます。手順どおりに進めたところ、無事に動~\n"
     "くようになりました~\n"
     "。設定ファイルの場所も新しい版に合わせて直しておきました。担当~\n"
     "の者にも伝えておき~\n"
     "ます。\n"
     "\n"
     "-----Original Message-----\n"
     "From: 山田 太郎\n"
     "\n"
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たと~\n"
     "ころ、設定ファイルの場所が古い版のままになっていましたので、修~\n"
     "正し~\n"
     "た版を添付いたします。お手数ですがもう一度お試しいただき、結果~\n"
     "をお~\n"
     "知らせください。なお、古い版の設定ファイルは新しい版をインスト~\n"
     "ール~\n"
     "する前に別の場所へ移しておいてください。ご不明な点がありました~\n"
     "ら、~\n"
     "いつでもご連絡ください。\n"},
    {"a forwarded message folded again at 66 columns, its sender's lines of 76 and 82: the "
     "short rest of the first cut a kana word from the sender's next line, which goes on",
     "鈴木さん\n"
     "\n"
     "以下、転送します。ご確認ください。\n"
     "\n"
     "---------- Forwarded message ----------\n"
     "From: 田中 次郎 <tanaka@example.com>\n"
     "Subject: パーティションの件\n"
     "\n"
     "メールサーバとして使うなら、メールの置き場所は別のパーティションに~\n"
     "しておくと~\n"
     "よいでしょう。ユーザのアカウントをたくさん抱えるサーバを設置するな~\n"
     "ら、なおさらです。\n"},
    {"tables whose wide rows a fold cut, dropping the blanks that padded the cells: the rest "
     "starts with a column rule the rows do not start with, or holds nothing but one; no "
     "quote marks",
     "来週の予定です。\n"
     "\n"
     "  10:00 | 開会のあいさつ                 | 山田\n"
     "  10:30 | インストールの手順~\n"
     "| 鈴木\n"
     "  11:30 | 質疑応答                       | 佐藤\n"
     "\n"
     "| 日付 | 会場                     |\n"
     "| 6/3  | 本社 3F 第1会議室~\n"
     "|\n"
     "| 6/10 | 本社 5F 第2会議室        |\n"},
    {"a fold that cut an ASCII word before its last letter, which looks like a list mark "
     "(\"o \"), and a fold that left its blank before an arrow of a menu path",
     "Hi,\n"
     "\n"
     "The installer writes its log to the disk while it runs.~\n"
     "If the disk is full, it stops and shows a message. If y~\n"
     "o wish to keep the log, copy it to another disk before ~\n"
     "the next step, and send it to us with a short report.\n"
     "\n"
     "設定を変えるには、メニューからツール → オプションを開き、表示セル~\n"
     " → 保護の解除を選びます。保護したセルは、書式を変えることも内容を~\n"
     "消すこともできません。解除したあとは、もう一度保護することもでき~\n"
     "ます。\n"},
    {"a log set in with a tab, one line of it cut by a fold whose rest starts at the margin, "
     "the log set in again under it; a command at the margin between two set in is one of "
     "its own; the prose above folded at 66 columns",
     "更新の途中で止まりました。ログの一部を貼りますので、原因がわかれば~\n"
     "教えてください。同じ手順で二台目のマシンでも試しましたが、やはり同~\n"
     "じところで止まります。\n"
     "\n"
     "\tdpkg: discarding obsolete slave~\n"
     "link /var/lib/zemrak (/dev/sda2)\n"
     "\tdpkg: error processing zemrak\n"
     "\n"
     "    $ ./configure --prefix=/usr/local\n"
     "$ make install\n"
     "    $ zemrak-unfold --version\n"
     "\n"
     "よろしくお願いします。\n"},
    {"commands set in by four blanks under prose folded at 62 columns, one as long as the "
     "width: each stays a line of its own; a label's rests hung under its value by blanks join",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、次のように設定を書き換えてください。\n"
     "\n"
     "    zemrak-unfold --rules=reading --joiner=none --explain a.txt\n"
     "    zemrak-unfold --rules=plugin --joiner=none < a.txt > b.txt\n"
     "    diff -u b.txt a.txt\n"
     "\n"
     "手順 : 古い版の設定ファイルを別の場所に移してから、新しい版の~\n"
     "       zemrak-unfold を入れ、設定ファイルの場所を直して、make~\n"
     "       install を実行してください。\n"},
    {"a table whose cells are padded with wide blanks under prose folded at 62 columns, its "
     "rows as long as the width: each stays; the rest a fold cut off a row joins it",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、次の予定で説明会を開きます。\n"
     "\n"
     "日付　　　　内容　　　　　　　　　　　　　　　　　　　　担当\n"
     "6/3（月）　 インストールの手順と設定ファイルの場所　　　山田\n"
     "6/10（月）　古い版の設定ファイルを別の場所に移す方法　　鈴木\n"
     "6/17（月）　設定ファイルを新しい版に合わせて直す手順　　高~\n"
     "橋\n"
     "6/24（月）　新しい版の読み方の規則と設定の書き換え　　　佐藤\n"},
    {"a newsletter's title between marks of one symbol, as long as the prose's 62 columns, "
     "its date set in under it: the date stays a line of its own",
     "☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆\n"
     "■□■ 株式会社サンプル開発部 読み方の規則のお知らせ vol.12 ■□■\n"
     "　2024/06/03 配信\n"
     "☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆\n"
     "\n"
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。\n"},
    {"a signature's telephone line as long as the prose's 62 columns, and names with their "
     "reading or address near it, each with an address on a line of its own under it: they "
     "stay",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "株式会社サンプル　開発部　山田　太郎（Taro Yamada）\n"
     "taro.yamada@example.jp\n"
     "\n"
     "株式会社サンプル 開発部 山田 太郎 <taro.yamada@example.jp>\n"
     "https://www.example.jp/zemrak/reading/\n"
     "\n"
     "-- \n"
     "株式会社サンプル　開発部　山田　太郎\n"
     "　TEL：03-1234-5678（代表）／FAX：03-1234-5679（直通）／内線 1\n"
     "　taro.yamada@example.jp\n"},
    {"rows of a table set in by a wide blank under prose folded at 62 columns, one as long as "
     "the width above a row with fewer column rules: that row is no rest of it",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、次の予定で説明会を開きます。\n"
     "\n"
     "　| 10:00 | インストールの手順と設定ファイルの場所 | 山田    |\n"
     "　| 10:30 | 古い版の設定ファイルを別の場所へ移す方法の説明会で\n"
     "　| 11:00 | 質疑応答                               | 佐藤    |\n"},
    {"items numbered \"No.1\", \"No.2\" under prose folded at 62 columns, the first as long "
     "as the width: the next item starts a line of its own",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、次の手順でもう一度お試しください。\n"
     "\n"
     "No.1 古い版の設定ファイルを新しい版を入れる前に別の場所へ移す\n"
     "No.2 新しい版を入れる\n"},
    {"a signature's postal address as long as the prose's 62 columns, its telephone without a "
     "colon under it: a field of its own",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、お手数ですがもう一度お試しください。\n"
     "\n"
     "-- \n"
     "株式会社サンプル　開発部　山田　太郎\n"
     "〒100-0001 東京都千代田区千代田一丁目二番三号 サンプルビル5F\n"
     "TEL 03-1234-5678 / FAX 03-1234-5679\n"},
    {"a reply's header whose sender's address in brackets did not fit after the name, "
     "moved whole to the next line; a text too short to show a width",
     "承知しました。来週までに直しておきます。\n"
     "\n"
     "-----Original Message-----\n"
     "From: Taro Yamada~\n"
     "[mailto:taro.yamada@example.jp]\n"
     "Sent: Monday, June 3, 2024 10:15 AM\n"
     "To: Hanako Suzuki\n"
     "Subject: RE: 設定ファイルの件\n"
     "\n"
     "鈴木さん\n"},
    {"a forwarded message's header whose sender's address in angle brackets did not fit after "
     "the name at the forwarder's 30 characters, moved whole to the next line, over a text "
     "folded at 60 columns",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直~\n"
     "したところ、設定ファイルの場所が古い版のままになっていました~\n"
     "。修正した版を添付しますので、お手数ですがもう一度お試しくださ~\n"
     "い。\n"
     "\n"
     "---------- Forwarded message ---------\n"
     "From: 山田 太郎~\n"
     "<taro.yamada@example.co.jp>\n"
     "Date: 2024年6月3日(月) 10:15\n"
     "Subject: 設定ファイルの件\n"
     "To: <hanako@example.jp>\n"
     "\n"
     "鈴木さん\n"},
    {"a forwarded message's header and an attribution whose addresses in angle brackets a fold "
     "cut, the rest of each starting with the letters before \">\", as a quote mark of "
     "initials does",
     "転送します。\n"
     "\n"
     "---------- Forwarded message ---------\n"
     "From: 山田 太郎 <taro.yamada@example.co.j~\n"
     "p>\n"
     "Date: 2024年6月3日(月) 10:15\n"
     "Subject: 設定ファイルの件\n"
     "\n"
     "On Mon, 3 Jun 2024 10:15:00 +0900, Taro Yamada <taro.yamada@example.co.j~\n"
     "p> wrote:\n"
     "> 設定ファイルはどこに置けばよいのでしょうか。\n"},
    {"a forwarded message's opening line too long for the forwarder's 36 characters, the end "
     "of its closing run cut off; a box's rule under its title stays",
     "転送します。\n"
     "\n"
     "---------- Forwarded message -------~\n"
     "---\n"
     "From: 山田 太郎 <taro@example.jp>\n"
     "Date: 2024年6月3日(月) 10:15\n"
     "\n"
     "------------------------------------------------------------\n"
     "---------- 第3回 定例会議のお知らせ（6月12日） ----------\n"
     "------------------------------------------------------------\n"},
    {"a message folded at 32 characters, a reply's header whose sender's address in brackets "
     "did not fit after the name, moved whole to the next line and cut there",
     "先日お送りした zemrak の件ですが、インストールの手順を見~\n"
     "直したところ、設定ファイル zemrak.conf の場所が古い~\n"
     "版のままでした。修正した版を添付しましたので、お手数ですがもう一~\n"
     "度お試しください。\n"
     "\n"
     "-----Original Message-----\n"
     "From: Taro Yamada~\n"
     "[mailto:taro.yamada@example.co.j~\n"
     "p]\n"
     "Sent: Monday, June 3, 2024\n"},
    {"a message folded at 32 characters, a reply's header whose time did not fit after the "
     "date: no key, its break a fold",
     "先日お送りした zemrak の件ですが、インストールの手順を見~\n"
     "直したところ、設定ファイル zemrak.conf の場所が古い~\n"
     "版のままでした。修正した版を添付しましたので、お手数ですがもう一~\n"
     "度お試しください。\n"
     "\n"
     "-----Original Message-----\n"
     "From: Taro Yamada\n"
     "Sent: Wednesday, June 12, 2024~\n"
     "10:15 AM\n"
     "To: Hanako Suzuki\n"},
    {"a label whose value's last word in brackets did not fit after it, moved whole to the "
     "next line; a writer's mark in brackets after a sentence stays; a text too short to show "
     "a width",
     "■環境\n"
     "・OS　　　　　：Debian GNU/Linux 12~\n"
     "(bookworm)\n"
     "・パッケージ　：zemrak 2.1-1\n"
     "\n"
     "エラー: 設定ファイルが見つかりません\n"
     "(snip)\n"},
    {"prose folded at 62 columns, a line that starts with an aside in brackets, a colon in "
     "it: no label, its break a fold",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版では、古い版の設定ファイルを読むかどうかや、読む場合の~\n"
     "(例: zemrak.conf を残す) 新しい版の設定との違いにより、手順が~\n"
     "変わります。\n"},
    {"prose folded at 62 columns, one line after a 、 two columns short of the width, the next "
     "clause too long for them; a line ends a sentence far short of it: only that break stays",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版を添付しますので、古い版の設定ファイルを別の場所に移し~\n"
     "てから、設定ファイルの場所を新しい版に合わせて直したうえで、~\n"
     "もう一度お試しください。\n"
     "なお、次の打ち合わせは来週の月曜日になりました。\n"},
    {"prose folded at 62 columns in a menu path, its rest starting with the arrow: a fold; "
     "a list of arrows under a colon, and one of dashes set in under a line at the width, stay",
     "先日お送りしたパッケージの件ですが、インストールの手順を見直し~\n"
     "たところ、設定ファイルの場所が古い版のままになっていました。修~\n"
     "正した版では、設定を変えるときにメニューのツール → オプション~\n"
     "→ 読み方の規則を開いてください。\n"
     "手順は次のとおりです:\n"
     "→ 古い版の設定ファイルを別の場所に移す\n"
     "→ 新しい版を入れる\n"
     "\n"
     "古い版の設定ファイルは次の場所にありますので、新しい版を入れる\n"
     "  - /etc/zemrak/reading.conf\n"
     "  - ~/.zemrak/reading.conf\n"},
    {"a table and a ruled line stay",
     "名前\t部署\t電話\n"
     "山田　太郎\t開発部\t03-1234-5678\n"
     "鈴木　花子\t総務部\t03-1234-5679\n"
     "------------------------------------------------------------\n"},
};

// Runs every layout through judge and compares all its breaks, not only the one its title speaks
// of. A rule loosened for one kind of text therefore fails here as soon as it joins a greeting, a
// list or a signature in another.
TEST(ReadingRules, JoinTheFoldsOfRealLayouts) {
    // The layouts do not depend on each other, since judge makes its own window. Their order in
    // the table carries no meaning, and a case can be added anywhere.
    for (const Layout& layout : layouts) {
        // Receives the signs read from the marks, while the return value holds those made from the
        // decisions. Both come out of one walk over the text, so they speak of the same lines.
        std::string expected;
        // The array member turns into a std::string for this call, and judge returns with the
        // expected string already filled. It has to run before the comparison as a statement of
        // its own, because the order in which a macro's arguments are evaluated is not something
        // to lean on.
        std::string got = judge(layout.text, &expected);
        // EXPECT and not ASSERT, so one run shows every layout that a change has upset. The
        // position of the first difference tells the break, counted from 0: a wrong sign at index
        // 2 belongs to the break after the third line of the text.
        EXPECT_EQ(got, expected) << layout.what;
    }
}

// The CP932 codes of a UTF-8 line, as the rules read them.
std::vector<uint16_t> codes_of(const std::string& utf8) {
    // Goes through the same conversion as the layouts, so a mark test sees the codes that belong
    // to the bytes a window would be fed.
    const std::string bytes = to_cp932(utf8);
    // One entry for each character, whatever its number of bytes: a single-byte one keeps its
    // value, a double-byte one becomes lead byte times 256 plus trail byte. "1.日" gives 0x31,
    // 0x2E, 0x93FA.
    std::vector<uint16_t> codes;
    // The index counts bytes, and the body moves it on once more for a pair. Without that the
    // trail byte would be read as a character of its own: "ー" is 0x81 0x5B, and its second byte
    // alone is an ASCII "[".
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, the byte 0x93 would be negative: it would fail the range tests
        // below, and its sign bits would spoil the code put together from it.
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The two ranges of CP932 lead bytes. The gap between them, 0xA0 to 0xDF, must stay out,
        // because the half-width katakana lie there as single bytes: "ｲ" is 0xB2 and becomes the
        // code 0x00B2. With one range from 0x81 to 0xFC it would swallow the character after it.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        // The second condition keeps the read of the trail byte inside the string. A lead byte
        // that is the last byte of the line goes to the other branch and is stored as its own
        // value.
        if (lead && i + 1 < bytes.size())
            codes.push_back(static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(bytes[++i])));
        else
            codes.push_back(b);
    }
    // The size of this vector is the number of characters, and expect_marks passes it on as the
    // length that the mark tests take.
    return codes;
}

// A line and whether a layout mark's test holds for it.
struct MarkCase {
    // The start of a line in UTF-8, as it would stand in a mail. It is also the failure message,
    // so cases need no title of their own.
    const char* line;
    // The wanted answer for that line. The false cases matter as much as the true ones: they are
    // lines that begin almost like a mark and yet are plain text.
    bool holds;
};

// The table is taken by reference to an array, so N is deduced from it and the loop below knows
// its length; passed as a pointer, the number of cases would be lost. The tested function is a
// parameter because the three mark tests share one signature: codes, their count, and a bool as
// the answer.
template <size_t N>
void expect_marks(bool (*holds)(const uint16_t*, uint32_t), const MarkCase (&cases)[N]) {
    // Goes through the whole table even when a case fails, so that the pattern of failures shows
    // which kind of line a change has touched.
    for (const MarkCase& c : cases) {
        // Held in a named variable because the call below passes a bare pointer into it. It is
        // made anew for each case, so the pointer never reaches codes of an earlier line.
        const std::vector<uint16_t> codes = codes_of(c.line);
        // The second argument counts codes and not bytes. "N. 最後の項目" is 8 codes but 13 bytes in
        // CP932, so a byte count would let the tested function read past the end of the vector.
        // The cast is needed because the functions take a 32-bit count.
        EXPECT_EQ(holds(codes.data(), static_cast<uint32_t>(codes.size())), c.holds) << c.line;
    }
}

// A line that starts an item must keep the break before it, even when the line above reaches the
// fold width. The layout with "No.1" and "No.2" shows that in a whole message; here the test for
// the mark is checked alone.
TEST(ReadingRules, ListItemsStartWithTheirMarks) {
    // The cases come as near pairs. "1." counts with or without a blank after it, but "1.5" is a
    // number. "No.1 " counts, also when set in, but not with text right after the number or a
    // blank before it. "注）" and "注:" are marks, while "注意" merely starts with the same character.
    // "2.ｲﾝｽﾄｰﾙ" has a code after the point that is a single byte and still no ASCII, which
    // neither an ASCII test nor a double-byte test would cover.
    const MarkCase cases[] = {
        {"1. 設定ファイルの控えを取ります", true},
        {"1.設定ファイルの控えを取ります", true},
        {"2.ｲﾝｽﾄｰﾙが終わったら", true},
        {"（１）設定ファイル", true},
        {"・設定ファイル", true},
        {"注）古い版の設定ファイルは消えません", true},
        {"注: 古い版の設定ファイルは消えません", true},
        {"注意していただきたいのは", false},
        {"No.1 設定ファイルの控えを取ります", true},
        {"  No.12 古い版を消します", true},
        {"No.1の設定ファイル", false},
        {"No. 1 と同じです", false},
        {"N. 最後の項目", true},
        {"1.5 倍の速さになりました", false},
        {"2)x の値を", false},
        {"設定ファイルの控え", false},
    };
    // The function is passed without being called; expect_marks calls it once for each line of the
    // table.
    expect_marks(reading::starts_list_item, cases);
}

// Telephone lines without a colon need a test of their own, since the label test looks for one. In
// the layout with a postal address as long as the prose's width, this is the kind of line that
// stands under it and must not be joined to it.
TEST(ReadingRules, TelephoneFieldsStartWithTheirKeyAndANumber) {
    const MarkCase cases[] = {
        {"TEL 03-1234-5678", true},
        {"Fax　０３－１２３４－５６７９", true},
        {"tel  090-1234-5678", true},
        {"TEL: 03-1234-5678", false}, // a label's colon, told by the label test
        {"Television 3 台", false},
        {"FAX で送ります", false},
    };
    // The same driver as for list items. Each line is tested on its own, with no line before it,
    // so these cases say nothing about how a break is decided in the end.
    expect_marks(reading::starts_phone_field, cases);
}

// Labels are mostly lines of their own, as in "日時：" over "場所：", so telling them from prose decides
// many breaks. The answer is not final, though: one layout has a fold inside a word before a
// colon, which leaves "ロパティ: 欄" at the start of a line, and that break must still be joined.
TEST(ReadingRules, LabelsStartWithAShortKeyAndAColon) {
    const MarkCase cases[] = {
        {"日時：６月１２日（水）", true},
        {"日時　　：６月１２日（水）", true}, // padded to line up with a longer key
        {"Date   : 2023-05-29", true},
        {"E-mail: taro@example.jp", true},
        {"mailto:taro@example.jp", true},
        {"http://www.example.jp/", false},
        {"日時 ６月１２日：会議", false},
        {"　日時：６月", false}, // the blanks before a key are the indent's, not the key's
        {"設定ファイル、控え：済み", false},
        {"(例: zemrak.conf を残す) 新しい版では", false}, // an aside, its colon inside
        {"（注：古い版は消えません）", false},
        {"[件名]: 打ち合わせ", true}, // the bracket closed before the colon
        {"【日時】：６月１２日（水）", true},
    };
    // A full-width colon arrives as the single code 0x8146 and an ASCII one as 0x3A. The table
    // holds labels with both, so a change that handles only one of them fails here.
    expect_marks(reading::starts_label, cases);
}

// A line with bytes that form no character must not be joined to either neighbour. The other lines
// are equal in length and end in the middle of a sentence, as folded prose does, so it is the bad
// bytes between them that the test turns on.
TEST(ReadingRules, BadBytesKeepTheirBreaks) {
    // Fed directly and not through judge, because judge takes its text in UTF-8 and converts it,
    // and neither half a character nor a NUL would come through that way.
    reading::ReadingWindow window;
    // 31 double-byte characters, 62 bytes and as many columns, cut off mid-sentence. The layouts
    // use the same line as the first of a folded paragraph, where its break is joined.
    const std::string folded =
        to_cp932("先日お送りしたパッケージの件ですが、インストールの手順を見直し");
    // Drops the second byte of "し", 0x82 0xB5, so that 61 bytes are left and the line ends in a
    // lead byte with nothing to pair with.
    std::string cut = folded.substr(0, folded.size() - 1); // a lone lead byte at the end
    // The order puts a broken line on one side of each of the four breaks: above it for the second
    // and fourth, below it for the first and third. The string with the NUL is built with its
    // length, 3; from the literal alone it would end after the "a".
    for (const std::string& line : {folded, cut, folded, std::string("a\0b", 3), folded})
        window.add(line.data(), static_cast<uint32_t>(line.size()));
    // Five lines were fed, so the entries 0 to 3 are the breaks between them. A fifth would belong
    // to the last line, which has no break after it.
    std::vector<reading::BreakDecision> decisions;
    window.settle(true, decisions);
    // All four are checked even if one fails, and the index in the message tells which side of
    // which broken line was joined: 0 and 1 stand around the lone lead byte, 2 and 3 around the
    // NUL.
    for (size_t i : {0u, 1u, 2u, 3u})
        EXPECT_FALSE(decisions[i].join) << i;
}

// Looks at what judge leaves out: how much of both lines a join removes, and whether a space goes
// in their place. Joining the first two lines has to give "新しいversion", without the blank before
// the break or the quote mark after it.
TEST(ReadingRules, AJoinDropsTheQuotePrefixAndTheBlanksAroundIt) {
    reading::ReadingWindow window;
    // The same text as in the layout with ASCII words across a fold, with a quote mark before
    // every line and one blank added after the first. Without these the first three lines are 62,
    // 64 and 63 columns long: the first is shorter because the word "version" moved whole to the
    // next line.
    const char* lines[] = {
        "> Debian のパッケージは apt-get install で入れられますが、新しい ",
        "> version の apt では apt install と短く書くこともできます。入れた",
        "> パッケージの一覧は dpkg -l で見られ、消すときは apt remove を使",
        "> います。設定ファイルも消すには apt purge を使ってください。",
    };
    // The lines are written in UTF-8 and carry no "~", since the test reads single decisions and
    // needs no string of expected signs.
    for (const char* line : lines) {
        // The conversion leaves the blank at the end of the first line in place, and that is the
        // blank the test wants dropped. Trimming the lines here would take away what drop_before
        // is checked for.
        std::string cp932 = to_cp932(line);
        // The length is that of the converted bytes. The UTF-8 literal is longer, as its Japanese
        // characters take three bytes each and not two.
        window.add(cp932.data(), static_cast<uint32_t>(cp932.size()));
    }
    // Entry 0 is the break before "version", entry 2 the one between "使" and "います". Entry 1 is not
    // looked at here; the layout with the same text covers that break.
    std::vector<reading::BreakDecision> d;
    // All four lines are in before the decisions are asked for, so the first break is decided with
    // the other quoted lines as evidence of the width.
    window.settle(true, d);
    // ASSERT, because the checks below describe a join. If the break were kept, they would only
    // add failures that hide the real one.
    ASSERT_TRUE(d[0].join);
    // Counted from the end of the upper line. It must be 1 and not 0, or the blank would stay
    // between "い" and "version" in the joined text.
    EXPECT_EQ(d[0].drop_before, 1u); // the blank at the end
    // Counted from the start of the lower line: the mark and the blank after it, both one byte in
    // CP932. With 1 the joined text would keep a blank, with 0 a ">" in the middle of the
    // sentence.
    EXPECT_EQ(d[0].drop_after, 2u);  // "> "
    // Separate from the dropped blank: a space is taken out at the break and none is put back,
    // because only one side of it is ASCII.
    EXPECT_FALSE(d[0].space);        // "い" and "v": no ASCII word cut
    // A second join further down the same quotation, this time between two Japanese characters of
    // one word.
    ASSERT_TRUE(d[2].join);
    // The prefix has to be dropped at each join of a quotation, not just at the first. Here the
    // upper line has no trailing blank, so only the lower side is checked.
    EXPECT_EQ(d[2].drop_after, 2u);
}

} // namespace
