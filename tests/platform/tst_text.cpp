/*
 * Tests the code page 932 conversions (Sjis) and the text and number helpers (Text) against fixed
 * cases and, for the code page itself, against glibc's iconv as a reference. iconvDirect runs one
 * iconv call per input and returns a result only when the whole input converts with no
 * substitution; codePageAgreesWithIconv compares every one- and two-byte sequence and every
 * basic-plane character with it. The two converter tests change a process-wide converter name
 * through setConverterNameForTest and restore it with a scope guard, so the slots after them
 * convert with the real converter again.
 */
#include "AppError.h"
#include "Sjis.h"
#include "Text.h"

#include <QScopeGuard>
#include <QtTest>

#include <iconv.h>
#include <climits>
#include <limits>

namespace {

// glibc's iconv itself, as the reference of the code page: the whole input
// converted, nothing substituted.
std::optional<QByteArray> iconvDirect(iconv_t cd, const QByteArray& in)
{
    // The result goes into a fixed 64-byte buffer; inputs here are at most one character or two
    // bytes, and output that did not fit would leave inLeft non-zero, so it would count as no
    // reference form.
    char out[64];
    // POSIX iconv takes a non-const input pointer in its signature, so the cast is needed only to
    // make the call.
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out;
    size_t outLeft = sizeof out;
    // rc is the count of irreversible conversions, or (size_t)-1 on an invalid or incomplete
    // sequence; any non-zero value means iconv had no exact form.
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Calling iconv with null buffers returns the descriptor to its initial state, so a failed
    // sequence cannot affect the next call; the loops below reuse each descriptor tens of
    // thousands of times.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A result counts only when every input byte was consumed with nothing substituted; for
    // example, a lone lead byte gives nullopt.
    if (rc != 0 || inLeft != 0)
        return std::nullopt;
    // The length is the buffer size minus what iconv left unused: a two-byte result leaves 62 of
    // 64 free, giving 2 bytes.
    return QByteArray(out, static_cast<qsizetype>(sizeof out - outLeft));
}

} // namespace

// Each private slot is one Qt Test function; a slot ending in _data supplies rows that its
// namesake runs once per row, reading them through QFETCH.
class TestText : public QObject {
    Q_OBJECT
private slots:
    // A system without the code page's converter is told in the program's words
    // (the programs show it in a box at their start); with it, nothing is told.
    void aMissingConverterIsTold()
    {
        // With the real converter name, missingConverter gives an empty text, meaning there is
        // nothing to show at start.
        QCOMPARE(Sjis::missingConverter(), QString());
        // The converter name is process-wide; a name iconv cannot open makes missingConverter
        // return the program's message.
        Sjis::setConverterNameForTest("NO-SUCH-CODE-PAGE");
        // The guard restores the real name on every exit from the slot, including a failed
        // QCOMPARE that returns early, so later slots still have a converter.
        const auto reset = qScopeGuard([] { Sjis::setConverterNameForTest(nullptr); });
        QCOMPARE(Sjis::missingConverter(),
                 QStringLiteral("このコンピューターにはシフトJIS（コードページ932）の変換機能（iconv の CP932）がないため、"
                                "プログラムを使えません。glibc の変換モジュール（gconv）をインストールしてから、"
                                "もう一度起動して下さい。"));
    }

    // A converter that fails when the tables are first built after the start (the
    // process out of files, the modules taken away) fails the conversion with the
    // program's words, which the work under way tells: the program goes on.
    void aConverterFailingLaterIsTold()
    {
        Sjis::setConverterNameForTest("NO-SUCH-CODE-PAGE");
        const auto reset = qScopeGuard([] { Sjis::setConverterNameForTest(nullptr); });
        // The second attempt shows that the failure is reported again on each call, not only the
        // first time.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                Sjis::encode(QStringLiteral("髙橋"));
                // Reaching here means encode returned instead of throwing, which counts as a
                // failure.
                QFAIL("the text was converted without a converter");
            } catch (const AppError& e) {
                // Both the source and the description of the AppError are compared exactly, since
                // they are what the work under way shows.
                QCOMPARE(e.source(), QStringLiteral("Sjis"));
                QCOMPARE(e.description(), QStringLiteral("シフトJIS（コードページ932）の変換機能（iconv の CP932）を"
                                                         "使えないため、この処理を行えません。プログラムを終了し、"
                                                         "もう一度起動して下さい。"));
            }
        }
        // Once it answers again, the tables are built and the texts convert.
        Sjis::setConverterNameForTest(nullptr);
        // After the name is reset, the same call succeeds, so an earlier failed build of the
        // tables does not stop them being built later.
        QCOMPARE(Sjis::encode(QStringLiteral("髙橋")), std::optional<QByteArray>(QByteArray("\xfb\xfc\x8b\xb4")));
    }

    // Half-width kana take one byte each and full-width characters two, so the mixed row gives
    // four half-width kana, a blank and two kanji: 4 + 1 + 4 = 9.
    void byteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("half-width kana") << QStringLiteral("ｱｲｳ") << 3;
        QTest::newRow("kanji") << QStringLiteral("山田") << 4;
        QTest::newRow("wave dash") << QStringLiteral("～") << 2;
        QTest::newRow("circled one") << QStringLiteral("①") << 2;
        QTest::newRow("hashigo-daka") << QStringLiteral("髙") << 2;
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << 2;
        QTest::newRow("ascii with backslash") << QStringLiteral("a\\b~") << 4;
        QTest::newRow("mixed") << QStringLiteral("ﾔﾏﾀﾞ 太郎") << 9;
        QTest::newRow("empty") << QString() << 0;
    }
    void byteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        // Only the byte count is checked here; the bytes themselves are checked by the encode
        // tests.
        QCOMPARE(Sjis::byteLength(text), bytes);
    }

    // Each case checks the exact bytes of one character, and the last decodes a fixed four-byte
    // sequence back to a two-character text.
    void encodeIsCodePage932()
    {
        // The characters that plain Shift-JIS lacks or maps otherwise.
        QCOMPARE(*Sjis::encode(QStringLiteral("～")), QByteArray("\x81\x60"));
        QCOMPARE(*Sjis::encode(QStringLiteral("①")), QByteArray("\x87\x40"));
        QCOMPARE(*Sjis::encode(QStringLiteral("髙")), QByteArray("\xFB\xFC"));
        // A backslash stays one byte, the same as in ASCII.
        QCOMPARE(*Sjis::encode(QStringLiteral("\\")), QByteArray("\x5C"));
        // A half-width katakana encodes to a single byte, which agrees with the byteLength rows.
        QCOMPARE(*Sjis::encode(QStringLiteral("ｱ")), QByteArray("\xB1"));
        QCOMPARE(*Sjis::decode(QByteArray("\x8E\x52\x93\x63")), QStringLiteral("山田"));
    }

    // Stored UTF-8 converts as its decoded text does, every character of the basic
    // plane, onto the end of what the output holds; a refused text leaves it as it was.
    // Every byte value at every place of a run of eight and of the bytes after it:
    // only 0x20 to 0x7E is printable ASCII, whatever stands beside it.
    void printableAsciiByteByByte()
    {
        // Lengths of 7, 8 and 9, and the longer 16 and 19, place the changed byte at each position
        // inside a run of eight and in the bytes left after such runs.
        for (const qsizetype length : {1, 7, 8, 9, 16, 19})
            for (qsizetype at = 0; at < length; ++at)
                for (int b = 0; b < 256; ++b) {
                    // Every other byte is 'A', which is printable, so the one changed byte alone
                    // decides the result.
                    QByteArray bytes(length, 'A');
                    bytes[at] = char(b);
                    // Controls below 0x20, DEL at 0x7F and every byte from 0x80 up all count as
                    // not printable.
                    const bool printable = b >= 0x20 && b <= 0x7E;
                    if (Sjis::isPrintableAscii(bytes) != printable)
                        QFAIL(qPrintable(QStringLiteral("byte %1 at %2 of %3").arg(b, 2, 16).arg(at).arg(length)));
                }
        // Alternating blanks and tildes reach both ends of the printable range in a 17-byte run.
        QVERIFY(Sjis::isPrintableAscii(QByteArray(" ~ ~ ~ ~ ~ ~ ~ ~ ")));
        // An empty view counts as printable ASCII.
        QVERIFY(Sjis::isPrintableAscii(QByteArrayView()));
    }

    // Each basic-plane character sits between an ASCII letter and a half-width kana, so it is
    // checked in the middle of a text; appendUtf8 must agree with encode on whether the text is
    // accepted and on the bytes appended.
    void utf8EncodesAsItsText()
    {
        // The output starts non-empty, so the test checks that bytes are appended rather than
        // written over.
        const QByteArray before("ab,");
        for (int c = 1; c < 65536; ++c) {
            // Surrogate code units are skipped because on their own they are not characters.
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const QString text = QStringLiteral("x") + QChar(static_cast<char16_t>(c)) + QStringLiteral("ｱ");
            QByteArray out = before;
            const bool took = Sjis::appendUtf8(out, text.toUtf8());
            const auto ref = Sjis::encode(text);
            QVERIFY2(took == ref.has_value(), qPrintable(QString::number(c, 16)));
            // On refusal the output must still be exactly the three starting bytes, with nothing
            // partial left behind.
            QCOMPARE(out, took ? before + *ref : before);
        }
        QByteArray out = before;
        // Empty input is accepted and appends nothing.
        QVERIFY(Sjis::appendUtf8(out, QByteArrayView()));
        QCOMPARE(out, before);
    }

    // Each row is UTF-8 that must be refused: a four-byte sequence beyond U+FFFF, stray or
    // truncated continuation bytes, overlong forms, an encoded surrogate, and 0xFF, which never
    // occurs in UTF-8.
    void utf8ThatIsNoTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("beyond the basic plane") << QByteArray("a\xF0\xA0\xAE\xB7");
        QTest::newRow("a continuation byte alone") << QByteArray("a\x80");
        QTest::newRow("cut short at the end") << QByteArray("a\xE5\xB1");
        // The literal is split in two because 'a' is a hex digit and would otherwise be read as
        // part of the \xB1 escape.
        QTest::newRow("cut short before a letter") << QByteArray("\xE5\xB1" "a");
        QTest::newRow("an overlong form of a slash") << QByteArray("\xC0\xAF");
        QTest::newRow("an overlong three-byte form") << QByteArray("\xE0\x81\x81");
        QTest::newRow("half of a surrogate pair") << QByteArray("\xED\xA0\x80");
        QTest::newRow("a byte no UTF-8 has") << QByteArray("\xFF");
    }

    void utf8ThatIsNoTextIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QByteArray out("kept");
        // A refused input must leave the earlier content of the output unchanged.
        QVERIFY(!Sjis::appendUtf8(out, bytes));
        QCOMPARE(out, QByteArray("kept"));
    }

    // UTF-8 text appended in code page 932: the same bytes as the text's own
    // encoding, cut where QString::left would cut it; a text the code page cannot
    // carry, or that is no UTF-8, appends nothing.
    void appendUtf8_data()
    {
        // units is the number of UTF-16 code units to keep, counted as QString::left counts them;
        // -1 keeps the whole text.
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("taken");
        QTest::newRow("kanji, kana, ASCII") << QStringLiteral("山田 ﾀﾛｳ ① \\～髙").toUtf8() << -1 << true;
        QTest::newRow("empty") << QByteArray() << -1 << true;
        // The text is seven characters long; cutting at six keeps "1 1   ", which ends in blanks.
        QTest::newRow("cut at six") << QStringLiteral("1 1   9").toUtf8() << 6 << true;
        // Each of the six kanji is one code unit, so a cut at four keeps four whole characters.
        QTest::newRow("cut inside kanji") << QStringLiteral("競泳飛込水球").toUtf8() << 4 << true;
        // The emoji beyond U+FFFF lies after the cut at two units, so the kept "1 " converts and
        // the append succeeds; the next row shows the same text refused when it is whole.
        QTest::newRow("cut before a character without a code") << QByteArray("1 \xF0\x9F\x98\x80") << 2 << true;
        QTest::newRow("beyond U+FFFF") << QByteArray("1 \xF0\x9F\x98\x80") << -1 << false;
        // é has no code page 932 form, so the whole text is refused even though the rest would
        // convert.
        QTest::newRow("no code page form") << QStringLiteral("café").toUtf8() << -1 << false;
        // appendUtf8 refuses U+301C as it stands; only withCp932Twins maps it to the code page's
        // own twin.
        QTest::newRow("wave dash of another system") << QStringLiteral("〜").toUtf8() << -1 << false;
        QTest::newRow("lone continuation byte") << QByteArray("a\x80") << -1 << false;
        QTest::newRow("sequence cut short") << QByteArray("a\xE5\xB1") << -1 << false;
        QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << -1 << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << -1 << false;
    }

    void appendUtf8()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(int, units);
        QFETCH(bool, taken);
        QByteArray out("before");
        QCOMPARE(Sjis::appendUtf8(out, utf8, units), taken);
        // A refused text must leave the prefix untouched, and it has no expected bytes to compare.
        if (!taken) {
            QCOMPARE(out, QByteArray("before"));
            return;
        }
        const QString text = QString::fromUtf8(utf8);
        // The expected bytes come from encode on the same text cut by QString::left, so the two
        // paths are checked against each other rather than against fixed bytes.
        const std::optional<QByteArray> want = Sjis::encode(units < 0 ? text : text.left(units));
        QVERIFY(want);
        QCOMPARE(out, QByteArray("before") + *want);
    }

    // The conversions give what iconv gives: every one- and two-byte sequence
    // decoded, every character of the basic plane encoded (and refused when its
    // code reads back as another character).
    void codePageAgreesWithIconv()
    {
        // There is one descriptor per direction, each reused for every call in its loop.
        iconv_t toUtf8 = iconv_open("UTF-8", "CP932");
        iconv_t fromUtf8 = iconv_open("CP932", "UTF-8");
        // (iconv_t)-1 is the value iconv_open returns on failure; without glibc's CP932 module the
        // comparison cannot run.
        QVERIFY(toUtf8 != reinterpret_cast<iconv_t>(-1) && fromUtf8 != reinterpret_cast<iconv_t>(-1));
        int decoded = 0, encoded = 0;
        // n covers 256 single bytes and then 65536 byte pairs; for a pair the high byte comes
        // first, for example n = 256 + 0x8140 gives the bytes 0x81 0x40.
        for (int n = 0; n < 256 + 65536; ++n) {
            // The array is filled with the low byte, so for a pair only the first byte still needs
            // to be set.
            QByteArray bytes(n < 256 ? 1 : 2, char(n & 0xFF));
            if (n >= 256)
                bytes[0] = char((n - 256) >> 8);
            const auto ref = iconvDirect(toUtf8, bytes);
            const auto got = Sjis::decode(bytes);
            // decode must refuse exactly the sequences iconv refuses; the bytes in hex name the
            // case that failed.
            QVERIFY2(got.has_value() == ref.has_value(), bytes.toHex().constData());
            if (ref) {
                QCOMPARE(*got, QString::fromUtf8(*ref));
                ++decoded;
            }
        }
        for (int c = 1; c < 65536; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const QString text(QChar(static_cast<char16_t>(c)));
            auto ref = iconvDirect(fromUtf8, text.toUtf8());
            // The round trip through both descriptors keeps only forms that read back as the same
            // character, matching the one-way mappings that encode refuses.
            if (ref) {
                const auto back = iconvDirect(toUtf8, *ref);
                if (!back || QString::fromUtf8(*back) != text)
                    ref.reset();
            }
            const auto got = Sjis::encode(text);
            QVERIFY2(got.has_value() == ref.has_value(), qPrintable(QString::number(c, 16)));
            if (ref) {
                QCOMPARE(*got, *ref);
                ++encoded;
            }
        }
        iconv_close(toUtf8);
        iconv_close(fromUtf8);
        // These lower bounds stop both loops from passing trivially, for example if every
        // conversion failed on both sides.
        QVERIFY(decoded > 7000);
        QVERIFY(encoded > 7000);
        // A text converts as its characters do.
        QCOMPARE(*Sjis::encode(QStringLiteral("渡邊　ｻﾄｳ\\～①")), QByteArray("\x93\x6E\xE7\xB2\x81\x40\xBB\xC4\xB3\x5C\x81\x60\x87\x40"));
        QCOMPARE(*Sjis::decode(QByteArray("\x93\x6E\xE7\xB2\x81\x40\xBB\xC4\xB3\x5C\x81\x60\x87\x40")),
                 QStringLiteral("渡邊　ｻﾄｳ\\～①"));
        // A lone lead byte at the end makes the whole decode fail, not just its last character.
        QVERIFY(!Sjis::decode(QByteArray("\x93\x6E\x81")).has_value());
        // Empty input decodes to a null QString, not merely an empty one.
        QVERIFY(Sjis::decode(QByteArray())->isNull());
    }

    void unencodableIsAnError()
    {
        // One character beyond the basic plane makes the whole text refused.
        QVERIFY(!Sjis::encode(QStringLiteral("a😀b")).has_value());
        // Hangul has no code page 932 form.
        QVERIFY(!Sjis::encode(QStringLiteral("한")).has_value());
        // One-way mappings would come back as other characters.
        QVERIFY(!Sjis::encode(QStringLiteral("¥")).has_value());
        QVERIFY(!Sjis::encode(QStringLiteral("\u301C")).has_value());
        QVERIFY(!Sjis::decode(QByteArray("\x82")).has_value()); // cut double-byte character
        // byteLength gives 2 for a character that encode refuses, so a length does not depend on
        // the text converting.
        QCOMPARE(Sjis::byteLength(QStringLiteral("한")), 2);
    }

    // The forms other systems and input methods give a few characters become the
    // twins code page 932 carries; everything else stays as it is.
    void cp932Twins_data()
    {
        // typed is input as other systems give it; kept is what withCp932Twins should return.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("wave dash") << QStringLiteral("港区1\u301C2") << QStringLiteral("港区1\uFF5E2");
        QTest::newRow("minus sign") << QStringLiteral("\u2212") << QStringLiteral("\uFF0D");
        QTest::newRow("double vertical line") << QStringLiteral("\u2016") << QStringLiteral("\u2225");
        QTest::newRow("cent") << QStringLiteral("\u00A2") << QStringLiteral("\uFFE0");
        QTest::newRow("pound") << QStringLiteral("\u00A3") << QStringLiteral("\uFFE1");
        QTest::newRow("not sign") << QStringLiteral("\u00AC") << QStringLiteral("\uFFE2");
        // Every occurrence is replaced, not only the first.
        QTest::newRow("em dash") << QStringLiteral("a\u2014b\u2014") << QStringLiteral("a\u2015b\u2015");
        QTest::newRow("the twins stay") << QStringLiteral("\uFF5E\uFF0D\u2225\u2015") << QStringLiteral("\uFF5E\uFF0D\u2225\u2015");
        // The yen sign, ASCII tilde and hyphen, and the emoji are not twins, so they stay as they
        // are even though encode refuses some of them.
        QTest::newRow("others stay") << QStringLiteral("¥~-山ｱ😀") << QStringLiteral("¥~-山ｱ😀");
    }
    void cp932Twins()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const QString twinned = Sjis::withCp932Twins(typed);
        // The encodable check that follows skips rows that keep characters the code page cannot
        // carry.
        QCOMPARE(twinned, kept);
        // Each twin is a character of code page 932 that comes back unchanged.
        if (!typed.contains(QStringLiteral("😀")) && !typed.contains(QStringLiteral("¥")))
            QVERIFY(Sjis::encodable(twinned));
    }

    // Code page 932 order is the order of the texts' bytes in the code page: each
    // pair checked both ways round.
    void cp932Order_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("common kanji as read") << QStringLiteral("伊藤") << QStringLiteral("井上");
        QTest::newRow("井上 before 加藤") << QStringLiteral("井上") << QStringLiteral("加藤");
        QTest::newRow("加藤 before 吉田") << QStringLiteral("加藤") << QStringLiteral("吉田");
        QTest::newRow("katakana before kanji") << QStringLiteral("スミス") << QStringLiteral("中村");
        QTest::newRow("hiragana before katakana") << QStringLiteral("すずき") << QStringLiteral("スズキ");
        QTest::newRow("a two-byte character before a half-width kana") << QStringLiteral("中村") << QStringLiteral("ｽｽﾞｷ");
        QTest::newRow("digits before letters") << QStringLiteral("2002/01") << QStringLiteral("A");
        // A text that is a prefix of another sorts first.
        QTest::newRow("a prefix first") << QStringLiteral("山田") << QStringLiteral("山田　太郎");
        QTest::newRow("a full-width blank before kanji") << QStringLiteral("山　") << QStringLiteral("山田");
        // A text with no code page form sorts after every text that has one.
        QTest::newRow("no CP932 form after every one") << QStringLiteral("黒") << QStringLiteral("한");
        // When neither text has a form, the order falls back to character codes: U+AC00 before
        // U+D55C.
        QTest::newRow("two without a form by code") << QStringLiteral("가") << QStringLiteral("한");
    }
    void cp932Order()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Every pair is checked for ordering both ways round and for equality with itself.
        QVERIFY(Sjis::compare(first, second) < 0);
        QVERIFY(Sjis::compare(second, first) > 0);
        QCOMPARE(Sjis::compare(first, first), 0);
        // Where both have bytes, the order is theirs.
        const auto a = Sjis::encode(first), b = Sjis::encode(second);
        // Where both texts encode, compare must match QByteArray's ordering of their bytes.
        if (a && b)
            QVERIFY(*a < *b);
    }

    void controlsAreDropped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // A line break is removed, not replaced by a blank, so the two parts join.
        QTest::newRow("line feed") << QStringLiteral("山田\n太郎") << QStringLiteral("山田太郎");
        QTest::newRow("CR LF and tab") << QStringLiteral("\t港区1\r\n2\r\n") << QStringLiteral("港区12");
        // DEL and the C1 control U+0085 are dropped just as C0 controls are.
        QTest::newRow("DEL and C1") << QStringLiteral("a\u007Fb\u0085c") << QStringLiteral("abc");
        // The Unicode line and paragraph separators count as controls here.
        QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("abc");
        // Half-width and ideographic blanks are not controls, so they stay.
        QTest::newRow("blanks stay") << QStringLiteral(" 山田\u3000太郎 ") << QStringLiteral(" 山田\u3000太郎 ");
    }
    void controlsAreDropped()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(Text::withoutControls(text), kept);
    }

    void cutAndPad_data()
    {
        // n is a byte count in code page 932; each padded row must come out at exactly n bytes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("padded");
        QTest::newRow("fits") << QStringLiteral("山田") << 6 << QStringLiteral("山田") << QStringLiteral("山田  ");
        // Five bytes hold two kanji (4 bytes); a third would need bytes 5 and 6, so it is dropped
        // whole and one blank pads the text to 5.
        QTest::newRow("never split") << QStringLiteral("山田太郎") << 5 << QStringLiteral("山田") << QStringLiteral("山田 ");
        // ｱ (1 byte) plus 山 (2 bytes) fills the three bytes exactly, so no blank is added.
        QTest::newRow("half and full") << QStringLiteral("ｱ山ｲ") << 3 << QStringLiteral("ｱ山") << QStringLiteral("ｱ山");
        // A limit of zero gives an empty text for both the cut and the pad.
        QTest::newRow("zero") << QStringLiteral("abc") << 0 << QString() << QString();
    }
    void cutAndPad()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, cut);
        QFETCH(QString, padded);
        QCOMPARE(Sjis::cutBytes(text, n), cut);
        QCOMPARE(Sjis::padBytes(text, n), padded);
        // The padded text measures n bytes in every row, including the row where a character was
        // dropped.
        QCOMPARE(Sjis::byteLength(Sjis::padBytes(text, n)), n);
    }

    void trimming()
    {
        // The text has ideographic and half-width blanks mixed on both sides.
        const QString s = QStringLiteral("\u3000 山田 \u3000");
        // trim removes both kinds of blank from both ends.
        QCOMPARE(Text::trim(s), QStringLiteral("山田"));
        // rtrim changes only the right end.
        QCOMPARE(Text::rtrim(s), QStringLiteral("\u3000 山田"));
        // trimHalf removes only half-width blanks: the leading one goes, and the ideographic blank
        // behind it stops the trim.
        QCOMPARE(Text::trimHalf(QStringLiteral(" \u3000山 ")), QStringLiteral("\u3000山"));
        // Tabs and line breaks are not blanks.
        QCOMPARE(Text::trim(QStringLiteral("\tA\n")), QStringLiteral("\tA\n"));
    }

    void val_data()
    {
        QTest::addColumn<QString>("text");
        // val reads a leading number and stops at the first character it cannot take, giving 0
        // when nothing is read.
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << QStringLiteral("123") << 123.0;
        QTest::newRow("leading zeros") << QStringLiteral("007") << 7.0;
        QTest::newRow("nine digits") << QStringLiteral("999999999") << 999999999.0;
        QTest::newRow("ten digits") << QStringLiteral("9876543210") << 9876543210.0;
        QTest::newRow("ten nines") << QStringLiteral("9999999999") << 9999999999.0;
        // Blanks among the digits are skipped, so "  1 2 3" reads 123.
        QTest::newRow("blanks inside") << QStringLiteral("  1 2 3") << 123.0;
        QTest::newRow("stops at letter") << QStringLiteral("12ab3") << 12.0;
        QTest::newRow("decimal") << QStringLiteral("-1.5x") << -1.5;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("no digits") << QStringLiteral("abc") << 0.0;
        // An E marks an exponent, and &H marks a hex number: &H1F gives 31.
        QTest::newRow("exponent") << QStringLiteral("1E3") << 1000.0;
        QTest::newRow("hex") << QStringLiteral("&H1F") << 31.0;
        // A comma ends the number, so "1,500" reads 1, not 1500.
        QTest::newRow("comma stops") << QStringLiteral("1,500") << 1.0;
        // Full-width digits are not taken: "１２" reads 0, and in hex "&H1２" stops after the 1.
        QTest::newRow("full-width digit stops") << QStringLiteral("１２") << 0.0;
        QTest::newRow("full-width digit stops hex") << QStringLiteral("&H1２") << 1.0;
        // An exponent mark and sign with no digits after them are ignored, leaving 2.
        QTest::newRow("exponent without digits") << QStringLiteral("2E+x") << 2.0;
        // Beyond a double: an infinity of the sign, which no reader takes for a 0.
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("beyond a double") << QStringLiteral("1E400") << inf;
        // A lowercase d also marks an exponent, and -1d400 overflows to negative infinity.
        QTest::newRow("below a double's lowest") << QStringLiteral("-1d400") << -inf;
        // 320 nines exceed a double's range of about 1.8e308 even without an exponent.
        QTest::newRow("320 nines") << QString(320, QLatin1Char('9')) << inf;
        // 300 hex F digits make 1200 bits, beyond a double's range.
        QTest::newRow("hex beyond a double") << QStringLiteral("&H") + QString(300, QLatin1Char('F')) << inf;
        // A value too small for a double reads 0.
        QTest::newRow("too small for a double") << QStringLiteral("1e-400") << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Text::val(text), value);
    }

    // The one conversion of a stored or read number to an integer: the fraction
    // dropped toward zero, and a value outside the range asked for (or outside an
    // int) gives none instead of a cast that cannot hold it.
    void wholeVal_data()
    {
        // Each row gives a text, an allowed range, whether a value comes back and what that value
        // is; lo and hi span the whole int range.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<bool>("inRange");
        QTest::addColumn<int>("value");
        const int lo = INT_MIN, hi = INT_MAX;
        QTest::newRow("plain") << QStringLiteral("12") << lo << hi << true << 12;
        QTest::newRow("fraction dropped") << QStringLiteral(" 1.9") << lo << hi << true << 1;
        // Truncation is toward zero: 1.9 gives 1 and -1.9 gives -1, not -2.
        QTest::newRow("negative fraction toward zero") << QStringLiteral("-1.9") << lo << hi << true << -1;
        QTest::newRow("no number reads 0") << QStringLiteral("abc") << lo << hi << true << 0;
        // An empty text reads 0, which lies in the range 0 to 8.
        QTest::newRow("empty reads 0") << QString() << 0 << 8 << true << 0;
        QTest::newRow("hex") << QStringLiteral("&H10") << lo << hi << true << 16;
        QTest::newRow("highest int") << QStringLiteral("2147483647") << lo << hi << true << INT_MAX;
        QTest::newRow("lowest int") << QStringLiteral("-2147483648") << lo << hi << true << INT_MIN;
        // INT_MAX + 1 is refused instead of wrapping round.
        QTest::newRow("one past the highest int") << QStringLiteral("2147483648") << lo << hi << false << 0;
        QTest::newRow("one below the lowest int") << QStringLiteral("-2147483649") << lo << hi << false << 0;
        QTest::newRow("1e300") << QStringLiteral("1e300") << lo << hi << false << 0;
        QTest::newRow("-1e300") << QStringLiteral("-1e300") << lo << hi << false << 0;
        // 1e19 is beyond both int and a signed 64-bit integer, whose limit is about 9.2e18.
        QTest::newRow("1e19") << QStringLiteral("1e19") << lo << hi << false << 0;
        QTest::newRow("hex past a 64-bit integer") << QStringLiteral("&H7FFFFFFFFFFFFFFF") << lo << hi << false << 0;
        QTest::newRow("a double's largest") << QStringLiteral("1.7976931348623157E308") << lo << hi << false << 0;
        QTest::newRow("1e400") << QStringLiteral("1e400") << lo << hi << false << 0;
        // val reads these as infinities or far out of range, and wholeVal refuses them even though
        // 0 lies in the range.
        QTest::newRow("1e400 where 0 is in range") << QStringLiteral("1e400") << 0 << 8 << false << 0;
        QTest::newRow("320 nines where 0 is in range") << QString(320, QLatin1Char('9')) << 0 << 8 << false << 0;
        QTest::newRow("-1e400 where 0 is in range") << QStringLiteral("-1e400") << 0 << 8 << false << 0;
        QTest::newRow("at the top of the range") << QStringLiteral("8") << 0 << 8 << true << 8;
        QTest::newRow("above the range") << QStringLiteral("9") << 0 << 8 << false << 0;
        QTest::newRow("below the range") << QStringLiteral("-1") << 0 << 8 << false << 0;
        // -0.5 truncates to 0 before the range check, so it is accepted at the bottom of 0 to 8.
        QTest::newRow("a fraction below zero drops to zero") << QStringLiteral("-0.5") << 0 << 8 << true << 0;
        // 8.99 truncates to 8, the top of the range.
        QTest::newRow("a fraction above the top drops into it") << QStringLiteral("8.99") << 0 << 8 << true << 8;
    }
    void wholeVal()
    {
        QFETCH(QString, text);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(bool, inRange);
        QFETCH(int, value);
        const std::optional<int> n = Text::wholeVal(text, lowest, highest);
        QCOMPARE(n.has_value(), inRange);
        if (inRange)
            QCOMPARE(*n, value);
    }

    // A stored text that must hold a number: the number when the whole text is
    // one, none for what is no number (so that it is told from a 0) or lies
    // outside the range.
    void wholeNumber_data()
    {
        // isNumber says whether Text::number reads the whole text as a number; inRange says
        // whether wholeNumber, with the range 0 to highest, gives a value.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("highest");
        QTest::addColumn<bool>("isNumber");   // number() reads one
        QTest::addColumn<bool>("inRange");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << QStringLiteral("7") << 8 << true << true << 7;
        // Blanks around the number are allowed, but trailing letters are not, as the "3x" row
        // shows.
        QTest::newRow("blanks about") << QStringLiteral(" 3 ") << 8 << true << true << 3;
        QTest::newRow("zero") << QStringLiteral("0") << 8 << true << true << 0;
        QTest::newRow("fraction dropped") << QStringLiteral("2.5") << 8 << true << true << 2;
        QTest::newRow("exponent") << QStringLiteral("5E0") << 8 << true << true << 5;
        QTest::newRow("hex") << QStringLiteral("&H6") << 8 << true << true << 6;
        QTest::newRow("letters") << QStringLiteral("abc") << 8 << false << false << 0;
        QTest::newRow("empty") << QString() << 8 << false << false << 0;
        QTest::newRow("blanks") << QStringLiteral("   ") << 8 << false << false << 0;
        QTest::newRow("digits then letters") << QStringLiteral("3x") << 8 << false << false << 0;
        // "1,000" is refused even with 5000 as the top, because the comma makes it no number at
        // all.
        QTest::newRow("thousands comma") << QStringLiteral("1,000") << 5000 << false << false << 0;
        QTest::newRow("full-width digits") << QStringLiteral("２") << 8 << false << false << 0;
        QTest::newRow("hex without digits") << QStringLiteral("&H") << 8 << false << false << 0;
        // These read as numbers but are far too large, so wholeNumber gives none.
        QTest::newRow("1e400") << QStringLiteral("1e400") << 8 << true << false << 0;
        QTest::newRow("320 nines") << QString(320, QLatin1Char('9')) << 8 << true << false << 0;
        QTest::newRow("above the range") << QStringLiteral("9") << 8 << true << false << 0;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, highest);
        QFETCH(bool, isNumber);
        QFETCH(bool, inRange);
        QFETCH(int, value);
        QCOMPARE(Text::number(text).has_value(), isNumber);
        const std::optional<int> n = Text::wholeNumber(text, 0, highest);
        QCOMPARE(n.has_value(), inRange);
        if (inRange)
            QCOMPARE(*n, value);
    }

    // What is no number at all never converts.
    void wholeOfNoNumber()
    {
        // NaN and both infinities give no integer.
        QVERIFY(!Text::whole(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!Text::whole(std::numeric_limits<double>::infinity()));
        QVERIFY(!Text::whole(-std::numeric_limits<double>::infinity()));
    }

    void basicStringParts()
    {
        // mid counts from 1: start 6 with length 2 gives the two characters after the first slash.
        QCOMPARE(Text::mid(QStringLiteral("2003/04/01"), 6, 2), QStringLiteral("04"));
        // A start past the end gives an empty text.
        QCOMPARE(Text::mid(QStringLiteral("abc"), 5, 2), QString());
        // rightAlign pads on the left to width 8: five characters get three blanks.
        QCOMPARE(Text::rightAlign(QStringLiteral("58.40"), 8), QStringLiteral("   58.40"));
        // isDigits needs exactly the given number of ASCII digits, so full-width digits and a text
        // that is too short both fail.
        QVERIFY(Text::isDigits(QStringLiteral("0123"), 4));
        QVERIFY(!Text::isDigits(QStringLiteral("０１２３"), 4));
        QVERIFY(!Text::isDigits(QStringLiteral("012"), 4));
    }
};

// QTEST_GUILESS_MAIN runs these tests with a core application only, since none of them uses a
// widget.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
