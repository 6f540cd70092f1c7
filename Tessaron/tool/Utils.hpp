// Stateless helpers of the whole application that need nothing above the tools; QML reaches the invokable ones
// through the singleton UtilsCpp (core/utils/AppUtils.hpp, which adds those that go through the application object,
// the cores or the engine-side models). The functions are spread over several sources by area (Utils.cpp,
// UtilsMaps.cpp, UtilsText.cpp, UtilsDate.cpp, UtilsFile.cpp, UtilsDesktop.cpp); keep this header in the same areas.
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QObject>
#include <QQuickWindow>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <string>
#include <utility>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace tessaron {
class Address;
}

class Utils : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit Utils(QObject *parent = nullptr);

	// ---- objects and strings at the border with the engine
	// An engine-side object in a shared pointer whose deleter defers the deletion to the object's own thread.
	template <class T, class... Args> static std::shared_ptr<T> makeQObject_ptr(Args &&...args) {
		return std::shared_ptr<T>(new T(std::forward<Args>(args)...), &deferDeletion);
	}
	static std::string appStringToCoreString(const QString &text);
	static QString coreStringToAppString(const std::string &text);
	// The URI of an engine address without its parameters; empty for none.
	static QString uriOnly(const std::shared_ptr<const tessaron::Address> &address);

	// ---- media
	// A level in dB mapped to 0..1 for the volume meters.
	static float computeVu(float volume);

	// ---- value maps (UtilsMaps.cpp)
	// {"flag", "text"}: one dial plan of an account (country flag and calling code).
	static QVariantMap createDialPlanVariant(const QString &flag, const QString &text);
	// {"label", "address"}: one address or phone number of a contact.
	static QVariantMap createFriendAddressVariant(const QString &label, const QString &address);
	// The address of one such entry.
	static QString friendAddressOf(const QVariant &entry);
	// {"name", "address", "securityLevel"}: one device of a contact.
	static QVariantMap
	createFriendDeviceVariant(const QString &name, const QString &address, TessaronEnums::SecurityLevel level);

	// ---- names and addresses
	Q_INVOKABLE static QString getInitials(const QString &username, int letterCount = 2);
	Q_INVOKABLE static QString getGivenNameFromFullName(const QString &fullName);
	Q_INVOKABLE static QString getFamilyNameFromFullName(const QString &fullName);
	Q_INVOKABLE static QString getUsername(const QString &address);
	Q_INVOKABLE static bool isUsername(const QString &txt);
	Q_INVOKABLE static QString
	getAddressToDisplay(const QVariantList &addressList, const QString &filter, const QString &defaultAddress);
	Q_INVOKABLE static QString getCountryName(QLocale::Country country);

	// ---- text
	// Rich text: `text` with every case-insensitive occurrence of `part` in bold, both escaped as HTML.
	Q_INVOKABLE static QString boldTextPart(const QString &text, const QString &part);
	// The same with another escape of the text and the part.
	static QString boldTextPart(const QString &text, const QString &part, QString (*escape)(const QString &));
	static bool codepointIsEmoji(uint code);
	Q_INVOKABLE static bool isOnlyEmojis(const QString &text);
	Q_INVOKABLE static QString encodeEmojiToQmlRichFormat(const QString &body);
	Q_INVOKABLE static bool isEmptyMessage(const QString &message);
	Q_INVOKABLE bool isInteger(const QString &text) const;
	Q_INVOKABLE static bool stringMatchFormat(const QString &toMatch, const QRegularExpression &regExp);
	Q_INVOKABLE static QList<QVariant> append(const QList<QVariant> &a, const QList<QVariant> &b);
	// `text` with the user-info and the query of every address in it, and any encoded configuration address,
	// replaced by "***": what a log line may show of an order or a provisioning address.
	static QString redactAddresses(const QString &text);
	// The last occurrence of `b` in `a`; null when there is none.
	static const char *rstrstr(const char *a, const char *b);
	// Codes for the call-security check: `correctCode` at `correctIndex`, distinct random decoys elsewhere.
	Q_INVOKABLE static QStringList
	generateSecurityLettersArray(int arraySize, int correctIndex, const QString &correctCode);

	// ---- dates, times and durations
	Q_INVOKABLE static QDateTime getCurrentDateTime();
	Q_INVOKABLE static QDateTime getCurrentDateTimeUtc();
	Q_INVOKABLE static QDateTime createDateTime(const QDate &date, int hour, int min);
	Q_INVOKABLE static QDateTime addSecs(const QDateTime &date, int secs);
	Q_INVOKABLE static QDateTime addYears(const QDateTime &date, int years);
	Q_INVOKABLE static int getYear(const QDate &date);
	Q_INVOKABLE static bool isCurrentDay(const QDateTime &date);
	Q_INVOKABLE static bool isCurrentDay(const QDate &date);
	Q_INVOKABLE static bool isCurrentMonth(const QDate &date);
	Q_INVOKABLE static bool isCurrentYear(const QDate &date);
	Q_INVOKABLE static bool datesAreEqual(const QDate &a, const QDate &b);
	Q_INVOKABLE static bool dateisInMonth(const QDate &a, int month, int year);
	Q_INVOKABLE static int timeOffset(const QTime &start, const QTime &end);
	Q_INVOKABLE static int daysOffset(const QDateTime &start, const QDateTime &end);
	// Seconds between two "hh:mm" texts; 0 when one does not read as such a time.
	Q_INVOKABLE static int secsTo(const QString &start, const QString &end);
	Q_INVOKABLE static QString toDateString(const QDateTime &date, const QString &format = QString());
	Q_INVOKABLE static QString toDateString(const QDate &date, const QString &format = QString());
	Q_INVOKABLE static QString toDateDayString(const QDateTime &date);
	Q_INVOKABLE static QString toDateHourString(const QDateTime &date);
	Q_INVOKABLE static QString toDateDayNameString(const QDateTime &date);
	Q_INVOKABLE static QString toDateMonthString(const QDateTime &date);
	Q_INVOKABLE static QString toDateMonthAndYearString(const QDateTime &date);
	Q_INVOKABLE static QString formatTime(const QDateTime &date);
	Q_INVOKABLE static QString toTimeString(const QDateTime &date, const QString &format = "hh:mm:ss");
	Q_INVOKABLE static QString toDateTimeString(const QDateTime &date, const QString &format = "yyyy/MM/dd hh:mm:ss");
	// The same moment at a fixed offset from UTC: the local clock reading, without daylight-saving rules.
	static QDateTime getOffsettedUTC(const QDateTime &date);
	// "Today | 14:05", "12 March | 09:30", "12 March 2023 | 09:30" ..., the month in `locale`'s language.
	static QString formatDate(const QDateTime &date,
	                          const QLocale &locale,
	                          bool includeTime = true,
	                          bool includeDateIfToday = true,
	                          const QString &format = QString());
	// "30 s", "2 m", "3 h", the day's name within a week, formatDate's day beyond.
	static QString formatDateElapsedTime(const QDateTime &date, const QLocale &locale);
	Q_INVOKABLE static QString formatElapsedTime(int seconds, bool dotsSeparator = true);
	Q_INVOKABLE static QString formatDuration(int durationMs);
	Q_INVOKABLE static QString getEphemeralFormatedTime(int selectedTime);

	// ---- files and saved file names
	// "<yyyy-MM-dd_hh-mm-ss>_<from>_<to>", both names stripped of the characters file names must not hold; from the
	// second `number` on, "<yyyy-MM-dd_hh-mm-ss>-<number>_<from>_<to>" (the recordings page reads both).
	static QString generateSavedFilename(const QString &from, const QString &to, int number = 1);
	// `filePath` when free, else the first free "<base> (<n>).<suffix>" for n = 1..99, else empty and
	// *soFarSoGood false.
	static QString getSafeFilePath(const QString &filePath, bool *soFarSoGood = nullptr);
	// The path of a file named from outside data (a contact name, a peer's file name) inside `folder`:
	// separators and forbidden characters are stripped; empty when nothing usable is left.
	static QString getFilePathInFolder(const QString &folder, const QString &fileName);
	Q_INVOKABLE static QString getCaptureDirpaths();
	Q_INVOKABLE static QString getFilename(const QUrl &url);
	Q_INVOKABLE static bool fileExists(const QString &path);
	// Whether the path is a folder in which this user can make files.
	Q_INVOKABLE static bool isWritableFolder(const QString &path);
	Q_INVOKABLE static bool isImage(const QString &path);
	Q_INVOKABLE static bool isAnimatedImage(const QString &path);
	Q_INVOKABLE static bool isVideo(const QString &path);
	Q_INVOKABLE static bool isPdf(const QString &path);
	Q_INVOKABLE static bool isText(const QString &path);
	Q_INVOKABLE static bool canHaveThumbnail(const QString &path);
	// Copies a picture into the avatars folder; its "image://avatar/<name>" address, or empty.
	Q_INVOKABLE static QString createAvatar(const QUrl &fileUrl);
	// Where a file dialog starts: the user's folder of that kind (a QStandardPaths location) when it exists, else
	// their home, never the folder the program was started from.
	Q_INVOKABLE static QUrl userFolder(int location);
	// The name patterns of the pictures the program reads ("*.png", "*.jpg"...).
	Q_INVOKABLE static QStringList pictureGlobs();
	Q_INVOKABLE static QString getFileChecksum(const QString &filePath);
	Q_INVOKABLE static QString createVCardFile(const QString &username, const QString &vcardAsString);
	Q_INVOKABLE static QString saveClipboardImageToFile();
	Q_INVOKABLE static QImage getImage(const QString &pUri);
	// The size of the picture in the file, read from its header without decoding it; invalid when unreadable.
	Q_INVOKABLE static QSize getImageSize(const QString &path);

	// ---- desktop actions
	Q_INVOKABLE static bool copyToClipboard(const QString &text);
	Q_INVOKABLE static QString getClipboardText();
	// Opens the desktop's mail composer; `attachment` is not part of the address.
	Q_INVOKABLE static void shareByEmail(const QString &subject,
	                                     const QString &body = QString(),
	                                     const QString &attachment = QString(),
	                                     const QString &receiver = QString());
	// Each call pushes one override cursor, which one restoreGlobalCursor() takes back: callers pair them.
	Q_INVOKABLE static void setGlobalCursor(Qt::CursorShape cursor);
	Q_INVOKABLE static void restoreGlobalCursor();
	// Opens the folder (the home folder when empty) in the desktop's file manager.
	Q_INVOKABLE static void openNativeDialog(const QString &currentFolder = QString());
	Q_INVOKABLE static bool isValidURL(const QString &url);
	// Uniform in [0, size).
	Q_INVOKABLE static int getRandomIndex(int size);
	// "Orvane-Desktop/<version>" and "<system>/<version>": the application and system parts of the user agent.
	static QString getApplicationProduct();
	static QString getOsProduct();
	// Starts "/bin/sh -c <command>" detached; `arguments` reach the command as its positional parameters $1, $2
	// ..., never as shell syntax.
	static void runCommandLine(const QString &command, const QStringList &arguments = {});

	DECLARE_ABSTRACT_OBJECT(Utils)
};
