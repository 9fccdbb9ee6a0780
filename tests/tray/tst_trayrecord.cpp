// The records the tray module hands to the notification-area function: their bytes for
// each of the four operations, the tip field, and the conversion to the 8-bit form and
// back. Runs without a GUI application, where the notification area refuses every add.
#include "msystemtray.h"
#include "picturebox.h"
#include "shellnotify.h"

#include <QtTest>
#include <functional>
#include <vector>

using Runtime::AnsiNotifyIconData;
using Runtime::fromAnsi;
using Runtime::NOTIFYICONDATA;
using Runtime::PictureBox;
using Runtime::toAnsi;

namespace {

// The four operations the tray module performs; each row names one so the same data drives both
// the record builders and the functions that call the notification area.
enum class Operation { Add, ChangeIcon, ChangeTip, Remove };

// Gives the value's four bytes, lowest first, as the record lays out each 32-bit field; for
// example 88 becomes 0x58, 0, 0, 0.
QByteArray le32(std::uint32_t value)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

// Copies every byte of the 8-bit record, as many as its size, so that records compare byte for
// byte and a failing comparison prints them.
QByteArray bytesOf(const AnsiNotifyIconData &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), int(data.size()));
}

// The 64-byte tip field: the text's bytes, a NUL, then blanks.
QByteArray tipBytes(const QByteArray &kept) { return kept + QByteArray(1, '\0') + QByteArray(63 - kept.size(), ' '); }

// Fourteen characters, so its tip field holds 14 characters, a NUL and 49 blanks: 64 bytes in all.
const QString programTitle = QStringLiteral("Lettrune 1.1.3");
// Seventy characters, seven more than the 63 a tip field keeps before its NUL.
const QString seventyCharacters = QStringLiteral("0123456789").repeated(7);

// Records every call that reaches the notification-area function for one scope.
struct ShellCalls {
    // One call: the message number and a copy of the record's bytes taken while the call was made.
    struct Call {
        std::uint32_t message;
        QByteArray record;
    };
    ShellCalls()
    {
        // The observer sees only a pointer, so it copies 88 bytes from it, the size of the 8-bit
        // record.
        Runtime::setShellNotifyObserver([this](std::uint32_t message, const std::uint8_t *record) {
            calls.push_back({message, QByteArray(reinterpret_cast<const char *>(record), 88)});
        });
    }
    // Clearing the observer here keeps a later call from reaching the calls list after this object
    // is gone.
    ~ShellCalls() { Runtime::setShellNotifyObserver({}); }
    // The observer holds this object's address, so a copy would record nothing, and the original's
    // destructor would still clear the observer.
    ShellCalls(const ShellCalls &) = delete;
    ShellCalls &operator=(const ShellCalls &) = delete;
    std::vector<Call> calls;
};

// Builds the record an operation would send without sending it; only adding and changing the tip
// take the tip text.
NOTIFYICONDATA recordFor(Operation operation, const PictureBox &box, const QString &tip)
{
    switch (operation) {
    case Operation::Add:
        return addRecord(box, tip);
    case Operation::ChangeIcon:
        return changeIconRecord(box);
    case Operation::ChangeTip:
        return changeTipRecord(box, tip);
    case Operation::Remove:
        return removeRecord(box);
    }
    // Reached only for a value outside the four operations; it gives a default record.
    return {};
}

// Runs the operation through the module's public functions, which is the path that reaches the
// notification-area function and so the observer.
void perform(Operation operation, const PictureBox &box, const QString &tip)
{
    switch (operation) {
    case Operation::Add:
        AddTrayIcon(box, tip);
        break;
    case Operation::ChangeIcon:
        ChangeTrayIcon(box);
        break;
    case Operation::ChangeTip:
        ChangeTrayTip(box, tip);
        break;
    case Operation::Remove:
        RemoveTrayIcon(box);
        break;
    }
}

// Compares field by field, so a failure names the field that differs rather than a byte offset.
void compareRecords(const NOTIFYICONDATA &actual, const NOTIFYICONDATA &expected)
{
    QCOMPARE(actual.cbSize, expected.cbSize);
    QCOMPARE(actual.hWnd, expected.hWnd);
    QCOMPARE(actual.uID, expected.uID);
    QCOMPARE(actual.uFlags, expected.uFlags);
    QCOMPARE(actual.uCallbackMessage, expected.uCallbackMessage);
    QCOMPARE(actual.hIcon, expected.hIcon);
    QCOMPARE(actual.szTip, expected.szTip);
}

} // namespace

// Lets Operation be stored in a QTest data column.
Q_DECLARE_METATYPE(Operation)

class tst_TrayRecord : public QObject {
    Q_OBJECT

private slots:
    // The rows give message 0 for an add, 1 for a change and 2 for a remove; the flags are 1 for
    // the callback, 2 for the icon and 4 for the tip, so an add's 7 marks all three. Every row
    // except the remove carries callback 512.
    void operationRecord_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<std::uint32_t>("message");
        QTest::addColumn<std::uint32_t>("flags");
        QTest::addColumn<std::uint32_t>("callback");
        QTest::addColumn<bool>("carriesIcon");
        QTest::addColumn<QByteArray>("tipField");

        // The tip field of a record that carries no tip: 64 NULs and no blanks.
        const QByteArray noTip(64, '\0');
        QTest::addRow("add with the program title: message, icon and tip marked, 14 characters + NUL + 49 blanks")
            << Operation::Add << programTitle << 0u << 7u << 512u << true << tipBytes("Lettrune 1.1.3");
        QTest::addRow("add with a 70-character tip: cut to 63 so the NUL fits")
            << Operation::Add << seventyCharacters << 0u << 7u << 512u << true
            << tipBytes(seventyCharacters.left(63).toLatin1());
        QTest::addRow("add with an empty tip: NUL then 63 blanks")
            << Operation::Add << QString() << 0u << 7u << 512u << true << tipBytes(QByteArray());
        QTest::addRow("change icon: icon marked, callback filled but unmarked, tip all NULs")
            << Operation::ChangeIcon << QString() << 1u << 2u << 512u << true << noTip;
        QTest::addRow("change tip: tip marked, no icon")
            << Operation::ChangeTip << programTitle << 1u << 4u << 512u << false << tipBytes("Lettrune 1.1.3");
        QTest::addRow("change tip with a 70-character tip: cut to 63 + NUL")
            << Operation::ChangeTip << seventyCharacters << 1u << 4u << 512u << false
            << tipBytes(seventyCharacters.left(63).toLatin1());
        QTest::addRow("remove: names the icon only")
            << Operation::Remove << QString() << 2u << 0u << 0u << false << noTip;
    }

    // What each operation hands to the notification-area function, byte for byte, and
    // the record its builder returns.
    void operationRecord()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, tip);
        QFETCH(std::uint32_t, message);
        QFETCH(std::uint32_t, flags);
        QFETCH(std::uint32_t, callback);
        QFETCH(bool, carriesIcon);
        QFETCH(QByteArray, tipField);

        // The box supplies the window handle and the icon handle that the record names.
        PictureBox box;
        // Distinct nonzero handles, so that a swapped or missing field shows.
        QVERIFY(box.hWnd() != 0);
        QVERIFY(box.pictureHandle() != 0);
        QVERIFY(box.hWnd() != box.pictureHandle());

        // Six 32-bit fields (size, window, icon number 1, flags, callback, icon handle) come
        // before the 64-byte tip, giving 24 + 64 = 88 bytes.
        QByteArray expected = le32(88) + le32(box.hWnd()) + le32(1) + le32(flags) + le32(callback)
                              + le32(carriesIcon ? box.pictureHandle() : 0) + tipField;
        // Guards the arithmetic above, so that a wrong tip field cannot hide behind a wrong total.
        QCOMPARE(expected.size(), 88);

        // The builder's record must already convert to the same bytes that the call will send.
        QCOMPARE(bytesOf(toAnsi(recordFor(operation, box, tip))), expected);

        // The observer is set only after the builder check, so exactly the one call made by
        // perform is recorded.
        ShellCalls shell;
        perform(operation, box, tip);
        QCOMPARE(shell.calls.size(), std::size_t(1));
        QCOMPARE(shell.calls.front().message, message);
        QCOMPARE(shell.calls.front().record, expected);
    }

    void tipField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addRow("the program title") << programTitle << programTitle;
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("63 characters fit with their NUL last")
            << seventyCharacters.left(63) << seventyCharacters.left(63);
        QTest::addRow("64 characters lose the last one") << seventyCharacters.left(64) << seventyCharacters.left(63);
        QTest::addRow("70 characters are cut to 63") << seventyCharacters << seventyCharacters.left(63);
    }

    void tipField()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        // The global function, not this slot: it pads or cuts the text to a 64-character field.
        const QString field = ::tipField(text);
        QCOMPARE(field.size(), 64);
        QCOMPARE(field.left(kept.size()), kept);
        // The NUL sits right after the kept text; for 64 input characters that is index 63, so the
        // last character is dropped.
        QCOMPARE(field.at(kept.size()), QChar(0));
        // The rest is blanks: for the program title, 63 - 14 = 49.
        QCOMPARE(field.mid(kept.size() + 1), QString(63 - kept.size(), QLatin1Char(' ')));
    }

    // What the shell's side reads back from a tip field: the text up to the first NUL,
    // or all 64 characters when there is none.
    void tipTextReadsUpToTheNul_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addRow("the program title") << ::tipField(programTitle) << programTitle;
        QTest::addRow("empty") << ::tipField(QString()) << QString();
        QTest::addRow("a cut tip") << ::tipField(seventyCharacters) << seventyCharacters.left(63);
        // Sixty-four characters with no NUL are read back whole.
        QTest::addRow("64 characters, no NUL") << seventyCharacters.left(64) << seventyCharacters.left(64);
        QTest::addRow("64 NULs, as a record without a tip") << QString(64, QChar(0)) << QString();
    }
    void tipTextReadsUpToTheNul()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // Only the tip is set; the conversion writes the field's characters as bytes, and reading
        // back stops at the first NUL.
        NOTIFYICONDATA record;
        record.szTip = field;
        const AnsiNotifyIconData bytes = toAnsi(record);
        QCOMPARE(Runtime::tipText(Runtime::fromAnsi(bytes.data())), text);
    }

    // The record's size is its first field, read from the shell's side of the call.
    void recordSizeIsTheFirstField()
    {
        PictureBox box;
        const AnsiNotifyIconData bytes = toAnsi(removeRecord(box));
        // The remove record's size field reads back as 88.
        QCOMPARE(Runtime::recordSize(bytes.data()), 88u);
        AnsiNotifyIconData other{};
        // Bytes 0x2C and 0x01, lowest first, give 44 + 256 = 300, which shows the field is read as
        // little-endian and not from the record's true size.
        other[0] = 0x2C;
        other[1] = 0x01;
        QCOMPARE(Runtime::recordSize(other.data()), 300u);
    }

    void roundTrip_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("tip");
        QTest::addRow("add") << Operation::Add << programTitle;
        QTest::addRow("change icon") << Operation::ChangeIcon << QString();
        QTest::addRow("change tip") << Operation::ChangeTip << programTitle;
        QTest::addRow("remove") << Operation::Remove << QString();
        // Every character here is below 256, so the 8-bit form keeps each code and the round trip
        // is exact.
        QTest::addRow("add with Latin-1 letters beyond ASCII")
            << Operation::Add << QStringLiteral("Caf\u00e9 No\u00ebl \u00a91.1.3 \u00ff");
        QTest::addRow("add with a cut 70-character tip") << Operation::Add << seventyCharacters;
    }

    // A record survives the trip to the 8-bit form and back unchanged.
    void roundTrip()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, tip);
        PictureBox box;
        const NOTIFYICONDATA record = recordFor(operation, box, tip);
        compareRecords(fromAnsi(toAnsi(record)), record);
    }

    // And any 88 bytes survive the trip to the program's form and back.
    void roundTripOfEveryByteValue()
    {
        // Four arrays, starting at 0, 64, 128 and 192, with each byte stepping by 3 modulo 256;
        // for example, with start 64, byte 70 holds (64 + 210) & 0xFF = 18.
        for (int start = 0; start < 256; start += 64) {
            AnsiNotifyIconData bytes{};
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = std::uint8_t((start + int(i) * 3) & 0xFF);
            // Going from bytes to the program's form and back must give the same bytes, including
            // NULs in the middle of the tip and any high values.
            QCOMPARE(bytesOf(toAnsi(fromAnsi(bytes))), bytesOf(bytes));
        }
    }

    // A character beyond Latin-1 has no 8-bit code and becomes '?'; a Latin-1 letter keeps its
    // code, such as 0xEB for ë.
    void eightBitTip_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QByteArray>("converted");
        QTest::addColumn<QString>("readBack");
        QTest::addRow("Cyrillic letter becomes '?'")
            << QStringLiteral("Lettrune \u0416") << QByteArray("Lettrune ?") << QStringLiteral("Lettrune ?");
        QTest::addRow("euro sign becomes '?'")
            << QStringLiteral("\u20ac 1.1.3") << QByteArray("? 1.1.3") << QStringLiteral("? 1.1.3");
        QTest::addRow("Latin-1 letter keeps its code")
            << QStringLiteral("No\u00ebl") << QByteArray("No\xebl") << QStringLiteral("No\u00ebl");
    }

    void eightBitTip()
    {
        QFETCH(QString, tip);
        QFETCH(QByteArray, converted);
        QFETCH(QString, readBack);
        PictureBox box;
        const AnsiNotifyIconData bytes = toAnsi(addRecord(box, tip));
        // The tip field begins at byte 24, after the six 4-byte fields.
        QCOMPARE(bytesOf(bytes).mid(24), tipBytes(converted));
        // Reading back gives the '?' in place of the lost character, padded into a full field.
        QCOMPARE(fromAnsi(bytes).szTip, ::tipField(readBack));
    }

    // Without a GUI application there is no notification area: the add is refused and a
    // later change or remove finds no icon.
    void noNotificationAreaWithoutGuiApplication()
    {
        PictureBox box;
        const AnsiNotifyIconData add = toAnsi(addRecord(box, programTitle));
        // A return of 0 means the add was refused.
        QCOMPARE(Runtime::Shell_NotifyIconA(Runtime::NIM_ADD, add.data()), 0);
        // After the refusal no icon is recorded for the window.
        QVERIFY(!Runtime::trayIconShown(box.hWnd()));
        const AnsiNotifyIconData remove = toAnsi(removeRecord(box));
        // The remove finds no icon, so it also returns 0.
        QCOMPARE(Runtime::Shell_NotifyIconA(Runtime::NIM_DELETE, remove.data()), 0);
    }
};

// Runs with a non-GUI application, which is the condition under which the notification area
// refuses every add.
QTEST_GUILESS_MAIN(tst_TrayRecord)
#include "tst_trayrecord.moc"
