# The test messages of the client tests, for sourcing: one Maildir per
# message, each with one paragraph of two soft-wrapped lines, in the
# encodings mail comes in. After sourcing, `write_maildirs ROOT` writes them;
# `message_names`, `subject`, `paragraph`, `quotation` and `signature` hold
# what the checks look for.

message_names=(iso2022 quoted base64 sjis alternative reply)
declare -A paragraph subject

# quoted_printable: standard input encoded as quoted-printable.
quoted_printable() {
    od -An -v -tu1 | tr -s ' ' '\n' | awk '
        function flush(soft) { print line (soft ? "=" : ""); line = "" }
        NF == 0 { next }
        $1 == 10 { flush(0); next }
        {
            piece = ($1 >= 33 && $1 <= 126 && $1 != 61) ? sprintf("%c", $1) : sprintf("=%02X", $1)
            if (length(line) + length(piece) > 75) flush(1)
            line = line piece
        }
        END { if (line != "") flush(0) }'
}

# encoded_word TEXT: TEXT as a MIME encoded word for a header.
encoded_word() {
    printf '=?UTF-8?B?%s?=' "$(printf '%s' "$1" | base64 -w0)"
}

# header NAME TYPE ENCODING: prints the header of message NAME with that
# Content-Type and Content-Transfer-Encoding (none when empty).
header() {
    local name=$1 type=$2 encoding=$3
    printf 'From: %s <hanako.sato@example.co.jp>\n' "$(encoded_word '佐藤 花子')"
    printf 'To: ichiro.tanaka@example.com\n'
    printf 'Subject: %s\n' "$(encoded_word "${subject[$name]}")"
    printf 'Date: Tue, 14 Apr 2026 10:15:00 +0900\n'
    printf 'Message-ID: <%s@example.co.jp>\n' "$name"
    printf 'MIME-Version: 1.0\n'
    printf 'Content-Type: %s\n' "$type"
    [ -z "$encoding" ] || printf 'Content-Transfer-Encoding: %s\n' "$encoding"
    printf '\n'
}

# maildir NAME: the file of the Maildir NAME's one message.
maildir() {
    mkdir -p "$mail_root/$1"/{cur,new,tmp}
    echo "$mail_root/$1/cur/1776129300.1.zemrak:2,S"
}

# body NAME: the plain text of message NAME, in UTF-8.
body() {
    printf '田中様\n\n%s\n\nよろしくお願いいたします。\n' "${paragraph[$1]}"
}

subject[iso2022]='日程のご相談'
paragraph[iso2022]='お世話になっております。来週の打ち合わせの日程について、候補を
いくつかお送りいたしますので、ご都合のよい日時をお知らせください。'

subject[quoted]='資料のご確認'
paragraph[quoted]='ご依頼の資料を添付いたします。内容をご確認のうえ、修正が必要な
箇所がございましたら、今週中にご連絡いただけますと幸いです。'

subject[base64]='議事録の送付'
paragraph[base64]='先日の会議の議事録をお送りします。次回までに各担当者が作業の進
み具合をまとめ、共有フォルダに保存しておくことになりました。'

subject[sjis]='請求書の件'
paragraph[sjis]='請求書の発行日について確認いたしました。月末締めの翌月十日払い
で問題ございませんので、そのまま手続きを進めていただけますか。'

subject[alternative]='見積書の送付'
paragraph[alternative]='お見積書を添付いたしましたので、ご査収のほどよろしくお願いいた
します。ご不明な点がございましたら、佐藤までお問い合わせください。'

subject[reply]='Re: 日程のご相談'
paragraph[reply]='ご連絡ありがとうございます。それでは木曜日の午後二時からでお願い
いたします。会議室は当日までにこちらで予約しておきます。'
quotation=('> お世話になっております。来週の打ち合わせの日程について、候補を'
    '> いくつかお送りいたしますので、ご都合のよい日時をお知らせください。')
signature=('株式会社サンプル商事　営業部' '佐藤 花子' '電話：03-1234-5678')

# write_maildirs ROOT: the messages, one Maildir each under ROOT.
write_maildirs() {
    local mail_root=$1
    {
        header iso2022 'text/plain; charset=ISO-2022-JP' 7bit
        body iso2022 | iconv -f UTF-8 -t ISO-2022-JP
    } >"$(maildir iso2022)"
    {
        header quoted 'text/plain; charset=UTF-8' quoted-printable
        body quoted | quoted_printable
    } >"$(maildir quoted)"
    {
        header base64 'text/plain; charset=UTF-8' base64
        body base64 | base64 -w 76
    } >"$(maildir base64)"
    {
        header sjis 'text/plain; charset=Shift_JIS' 8bit
        body sjis | iconv -f UTF-8 -t SHIFT_JIS
    } >"$(maildir sjis)"
    {
        header alternative 'multipart/mixed; boundary="outer"' ''
        printf -- '--outer\nContent-Type: multipart/alternative; boundary="inner"\n\n'
        printf -- '--inner\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n'
        body alternative
        printf -- '--inner\nContent-Type: text/html; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n'
        printf '<html><body><p>%s</p></body></html>\n' "${paragraph[alternative]}"
        printf -- '--inner--\n'
        printf -- '--outer\nContent-Type: application/pdf; name="mitsumori.pdf"\n'
        printf 'Content-Disposition: attachment; filename="mitsumori.pdf"\n'
        printf 'Content-Transfer-Encoding: base64\n\n'
        printf '%%PDF-1.4\n%%%%EOF\n' | base64 -w 76
        printf -- '--outer--\n'
    } >"$(maildir alternative)"
    {
        header reply 'text/plain; charset=UTF-8' 8bit
        printf '田中様\n\n'
        printf '%s\n' "${quotation[@]}"
        printf '\n%s\n\n-- \n' "${paragraph[reply]}"
        printf '%s\n' "${signature[@]}"
    } >"$(maildir reply)"
}
