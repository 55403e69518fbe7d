"""The test messages of the Thunderbird add-on's test, written as the mbox of
a Local Folders folder.

Each plain-text message holds a greeting, one paragraph folded by the
sender's program (its lines end at the fold width) and a closing line; the
paragraph must be shown joined, the greeting and the closing apart.
"""

import base64
from email.header import Header

FOLDER = "Test"

GREETING = "田中様"
CLOSING = "よろしくお願いいたします。"

# name: (charset, transfer encoding, folded paragraph)
PLAIN = {
    "utf8": ("UTF-8", "8bit", [
        "お世話になっております。来週の打ち合わせの日程について、候補を",
        "いくつかお送りいたしますので、ご都合のよい日時をお知らせください。",
    ]),
    "iso2022": ("ISO-2022-JP", "7bit", [
        "ご依頼の資料を添付いたします。内容をご確認のうえ、修正が必要な",
        "箇所がございましたら、今週中にご連絡いただけますと幸いです。",
    ]),
    "sjis": ("Shift_JIS", "8bit", [
        "請求書の発行日について確認いたしました。月末締めの翌月十日払い",
        "で問題ございませんので、そのまま手続きを進めていただけますか。",
    ]),
    "eucjp": ("EUC-JP", "8bit", [
        "先日の会議の議事録をお送りします。次回までに各担当者が作業の進",
        "み具合をまとめ、共有フォルダに保存しておくことになりました。",
    ]),
    "base64": ("UTF-8", "base64", [
        "お見積書を添付いたしましたので、ご査収のほどよろしくお願いいた",
        "します。ご不明な点がございましたら、佐藤までお問い合わせください。",
    ]),
}

CODECS = {"UTF-8": "utf-8", "ISO-2022-JP": "iso2022_jp", "Shift_JIS": "shift_jis",
          "EUC-JP": "euc_jp"}

# A reply: a deeper quotation that stays apart, a folded quotation joined
# behind its quote marker, its own folded paragraph and a signature.
REPLY_NESTED = "> > 打ち合わせの日程をご相談させてください。"
REPLY_QUOTATION = [
    "> お世話になっております。来週の打ち合わせの日程について、候補を",
    "> いくつかお送りいたしますので、ご都合のよい日時をお知らせください。",
]
REPLY_PARAGRAPH = [
    "ご連絡ありがとうございます。それでは木曜日の午後二時からでお願い",
    "いたします。会議室は当日までにこちらで予約しておきます。",
]
SIGNATURE = ["-- ", "株式会社サンプル商事　営業部", "佐藤 花子", "電話：03-1234-5678"]

# A folded paragraph with a link inside its first line.
LINK_URL = "https://example.com/schedule"
LINK_PARAGRAPH = [
    f"日程の候補は {LINK_URL} にまとめましたので、ご都合のよい日時を",
    "お知らせください。どの候補も難しい場合はご相談させてください。",
]

# Hard breaks in format=flowed (no trailing space) and in HTML source: both
# are Thunderbird's own to show, and must stay as they are.
FLOWED_PARAGRAPH = PLAIN["utf8"][2]
HTML_PARAGRAPH = PLAIN["sjis"][2]

# The long message: paragraphs of three folded lines, about 1 MB in all.
LONG_SENTENCES = [
    "本日は資料の件でご連絡いたしました。",
    "添付の表に今月の実績をまとめております。",
    "ご確認のうえ、ご意見をお聞かせいただけますと幸いです。",
    "なお、来月の予定につきましては別途お送りいたします。",
]
LONG_WIDTH = 32
LONG_TARGET_BYTES = 1 << 20


def long_paragraph(number):
    text = f"第{number}項。" + "".join(LONG_SENTENCES)
    return [text[at:at + LONG_WIDTH] for at in range(0, len(text), LONG_WIDTH)]


def long_paragraphs():
    paragraphs, size, number = [], 0, 1
    while size < LONG_TARGET_BYTES:
        lines = long_paragraph(number)
        paragraphs.append(lines)
        size += len("\n".join(lines).encode()) + 2
        number += 1
    return paragraphs


def plain_body(lines):
    return f"{GREETING}\n\n" + "\n".join(lines) + f"\n\n{CLOSING}\n"


def reply_body():
    return (f"{GREETING}\n\n{REPLY_NESTED}\n" + "\n".join(REPLY_QUOTATION) + "\n\n"
            + "\n".join(REPLY_PARAGRAPH) + "\n\n" + "\n".join(SIGNATURE) + "\n")


def long_body():
    return f"{GREETING}\n\n" + "\n\n".join("\n".join(p) for p in long_paragraphs()) + "\n"


# Subjects other than "NAME のテスト".
SUBJECTS = {"reply": "Re: 打ち合わせの日程のご相談"}


def header(name, content_type, encoding):
    subject = Header(SUBJECTS.get(name, f"{name} のテスト"), "utf-8").encode()
    sender = Header("佐藤 花子", "utf-8").encode()
    return (f"From: {sender} <hanako.sato@example.co.jp>\nTo: ichiro.tanaka@example.com\n"
            f"Subject: {subject}\nDate: Tue, 14 Apr 2026 10:15:00 +0900\n"
            f"Message-ID: <{name}@zemrak.test>\nMIME-Version: 1.0\n"
            f"Content-Type: {content_type}\nContent-Transfer-Encoding: {encoding}\n\n")


def encoded_body(text, charset, encoding):
    data = text.encode(CODECS[charset])
    if encoding == "base64":
        data = base64.encodebytes(data)
    return data


def messages():
    """(name, bytes of the whole message) for every test message."""
    out = []
    for name, (charset, encoding, lines) in PLAIN.items():
        head = header(name, f"text/plain; charset={charset}", encoding)
        out.append((name, head.encode() + encoded_body(plain_body(lines), charset, encoding)))
    for name, body in (("reply", reply_body()), ("link", plain_body(LINK_PARAGRAPH)),
                       ("long", long_body())):
        out.append((name, header(name, "text/plain; charset=UTF-8", "8bit").encode()
                    + body.encode()))
    out.append(("flowed", header("flowed", "text/plain; charset=UTF-8; format=flowed", "8bit")
                .encode() + plain_body(FLOWED_PARAGRAPH).encode()))
    html = ("<html><body><p>" + "\n".join(HTML_PARAGRAPH) + "</p></body></html>\n")
    out.append(("html", header("html", "text/html; charset=UTF-8", "8bit").encode()
                + html.encode()))
    return out


def write_mbox(path):
    with open(path, "wb") as mbox:
        for _, message in messages():
            mbox.write(b"From - Tue Apr 14 01:15:00 2026\n")
            mbox.write(message.rstrip(b"\n") + b"\n\n")
