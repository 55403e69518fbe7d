#!/usr/bin/env python3
# Writes whole_message.txt (a message body in Shift-JIS, CRLF line ends) and
# whole_message.joined (what the driver makes of it: the body joined, without
# header or footer). Each line is given with its display width and the
# verdict expected for the break before it.
JOIN = 7
lines = [
    ("今日は朝から雨が降っていたので、駅まで歩く途中で傘を買うことにな", 64, None),
    ("ってしまいました。昼は晴れるという予報でしたが、空はずっと暗いま", 64, JOIN),
    ("まで、夕方になってようやく雨が上がりました。", 44, JOIN),
    ("", 0, 0),
    ("・りんごを買うこと", 18, 0),
    ("・牛乳を買いに行く", 18, 3),
    ("・卵を十個買うこと", 18, 3),
    ("", 0, 0),
    ("山田花子様", 10, 0),
    ("大阪市北区梅田三丁目", 20, 1),
    ("株式会社山田商事", 16, 1),
    ("", 0, 0),
    ("> 先日にお送りした資料の件ですが、内容をご確認いただけましたでしょうか", 70, 0),
    ("> よろしくお願いします。", 24, 0),
    ("来週会議では結果を説明します。詳しい資料は当日にお配りする予定なので", 68, 0),
    ("以上でした。", 12, JOIN),
]


def width(text):
    return sum(1 if ord(c) < 128 else 2 for c in text)


for text, columns, _ in lines:
    assert width(text) == columns, (text, width(text), columns)

body = "".join(text + "\r\n" for text, _, _ in lines)
joined = lines[0][0]
for text, _, verdict in lines[1:]:
    joined += ("‐" if verdict == JOIN else "\n") + text
joined += "\n" + "\n"  # the empty line after the last line end, the final "\n"

with open("whole_message.txt", "wb") as f:
    f.write(body.encode("cp932"))
with open("whole_message.joined", "wb") as f:
    f.write(joined.encode("cp932"))
