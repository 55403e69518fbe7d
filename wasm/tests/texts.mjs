// Small texts the module's tests and the page's tests run on, each for a
// path of the joiner that a mail corpus rarely takes.
import fs from 'node:fs';
import path from 'node:path';
import { SAMPLES } from './harness.mjs';

const SAMPLE = fs.readFileSync(path.join(SAMPLES, 'mail.utf8.txt'), 'utf8');
const SAMPLE_BODY = SAMPLE.slice(SAMPLE.indexOf('\n\n') + 2);

// Folded at 32 columns, with CP932's NEC specials and IBM extensions at the
// folds and list markers, and the wave dash's full-width twin.
const CP932_SPECIALS = [
  '関係各位',
  '',
  '来期の予算について、５月１１日～５月２２日の',
  '間に㈱サンプル商事と打ち合わせを行います。担',
  '当は佐藤です。',
  '',
  '①会議室の予約：１０時～１２時、第２会議室を',
  '　押さえてあります。',
  '②資料の準備：№１２から№１５までの資料を各',
  '　自ご用意ください。',
  '③その他：㈲ミナト、㈹サトウ、ⅰⅱⅲ、纊褜鍈',
  '',
].join('\n');

export const TEXTS = [
  { name: 'the sample mail', text: SAMPLE, options: { mail: true } },
  { name: 'the sample body', text: SAMPLE_BODY },
  { name: 'the sample body with CRLF line ends', text: SAMPLE_BODY.replace(/\n/g, '\r\n') },
  { name: 'an empty text', text: '' },
  { name: 'one line without a line end', text: 'こんにちは' },
  { name: 'line ends alone', text: '\n\r\n\n' },
  // Until the CP932 forms come from a table of our own in every build, the
  // module's iconv may lack the NEC specials and IBM extensions.
  { name: 'CP932 specials (①～㈱)', text: CP932_SPECIALS },
  {
    name: 'characters beyond the BMP',
    text: SAMPLE_BODY.replace(/打ち合わせ/g, '𠮷打ち😀合わせ'),
  },
  { name: 'NUL bytes in the lines', text: SAMPLE_BODY.replace(/。/g, '。\0') },
];
