// The application's build constants: file and folder names, fonts, service addresses and the quick
// reactions. QML reads the interface ones through the singleton ConstantsCpp.
#pragma once

#include <QObject>
#include <QRegularExpression>
#include <QStringList>

class Constants : public QObject {
	Q_OBJECT
	Q_PROPERTY(QString DefaultFont READ getDefaultFont CONSTANT)
	Q_PROPERTY(QString DefaultLocale READ getDefaultLocale CONSTANT)
	Q_PROPERTY(int maxMosaicParticipants READ getMaxMosaicParticipants CONSTANT)
	Q_PROPERTY(QRegularExpression uriRegExp MEMBER mUriRegExp CONSTANT)
	Q_PROPERTY(QString PasswordRecoveryUrl READ getPasswordRecoveryUrl CONSTANT)
	Q_PROPERTY(QString CguUrl READ getCguUrl CONSTANT)
	Q_PROPERTY(QString PrivatePolicyUrl READ getPrivatePolicyUrl CONSTANT)
	Q_PROPERTY(QString ContactUrl READ getContactUrl CONSTANT)
	Q_PROPERTY(QString TranslationUrl READ getTranslationUrl CONSTANT)
	Q_PROPERTY(QStringList reactionsList READ getReactionsList CONSTANT)

public:
	explicit Constants(QObject *parent = nullptr);

	// The reactions the message reaction bar offers, in this order.
	static QStringList getReactionsList();

	static QString getDefaultFont();
	static QString getDefaultLocale();
	static int getMaxMosaicParticipants();
	static QString getPasswordRecoveryUrl();
	static QString getCguUrl();
	static QString getPrivatePolicyUrl();
	static QString getContactUrl();
	static QString getTranslationUrl();

	// ---- application
	static constexpr char ApplicationVendor[] = "Vantebrook Communications";
	static constexpr char ApplicationLicence[] = "GPLv3";
	static constexpr char ApplicationLicenceUrl[] = "https://www.gnu.org/licenses/gpl-3.0.html";
	static constexpr char CopyrightRangeDate[] = "2010-2026";
	// The identifier the Flatpak package is published under.
	static constexpr char FlatpakId[] = "org.orvane.Orvane";
	static constexpr char MainQmlUri[] = "Tessaron";
	static constexpr char MainWindowUrl[] = "qrc:/qt/qml/Tessaron/view/Page/Window/Main/MainWindow.qml";
	static constexpr char CallsWindowUrl[] = "qrc:/qt/qml/Tessaron/view/Page/Window/Call/CallsWindow.qml";
	// The Qt modules that the interface's files import, with those that the controls' style imports behind them.
	static constexpr const char *InterfaceModules[] = {
	    "QtQuick",
	    "QtQuick.Layouts",
	    "QtQuick.Controls.Basic",
	    "QtQuick.Controls.impl",
	    "QtQuick.Controls.Basic.impl",
	    "QtQuick.Dialogs",
	    "QtQuick.Window",
	    "QtQuick.Shapes",
	    "QtQml.Models",
	    "QtCore",
	};
	static constexpr char WindowIconPath[] = ":/data/image/logo.svg";
	static constexpr char LanguagePath[] = ":/data/languages/";

	// ---- interface
	static constexpr char DefaultFont[] = "Public Sans";
	static constexpr char DefaultEmojiFont[] = "Noto Color Emoji";
	static constexpr char DefaultLocale[] = "en_EN";
	static constexpr int MaxMosaicParticipants = 6;

	// ---- service addresses
	static constexpr char PasswordRecoveryUrl[] = "https://account.orvane.org/recovery/email";
	static constexpr char CguUrl[] = "https://www.orvane.org/terms-of-use";
	static constexpr char PrivatePolicyUrl[] = "https://www.orvane.org/privacy-policy";
	static constexpr char ContactUrl[] = "https://www.orvane.org/contact";
	static constexpr char TranslationUrl[] = "https://translate.orvane.org/projects/orvane-desktop/";
	static constexpr char VersionCheckReleaseUrl[] = "https://download.orvane.org/releases/desktop";
	// The SIP domain of the service, offered by default at login.
	static constexpr char DefaultDomain[] = "sip.orvane.org";
	// The support address offered for sharing the log files.
	static constexpr char DefaultLogsEmail[] = "support@orvane.org";
	// Whether this build offers the update check.
	static constexpr bool CheckForUpdateAvailable = true;
	// Where the engine uploads the collected logs; the retired address is replaced by the migration.
	static constexpr char DefaultUploadLogsServer[] = "https://files.orvane.org:443/hft.php";
	static constexpr char RetiredUploadLogsServer[] = "https://www.orvane.org/lft.php";
	// The service's conference factories and its proxy over TLS, which the configuration migration gives the
	// accounts of its domain.
	static constexpr char DefaultConferenceFactoryUri[] = "sip:conference-factory@sip.orvane.org";
	static constexpr char DefaultVideoConferenceFactoryUri[] = "sip:videoconference-factory@sip.orvane.org";
	static constexpr char DefaultTlsRoute[] = "<sip:sip.orvane.org;transport=tls>";

	// ---- downloadable codecs
	// The H.264 library offered for download; the configuration may name another archive ("app"/"h264_plugin_url")
	// and gives its SHA-256 digest ("h264_plugin_sha256"), without which nothing is installed.
	static constexpr char PluginUrlH264[] = "https://ciscobinary.openh264.org/libopenh264-2.2.0-linux64.6.so.bz2";
	static constexpr char H264Description[] = "Provided by CISCO SYSTEM,INC";
	static constexpr char H264InstallName[] = "libopenh264.so";

	// ---- engine configuration
	// The configuration version this build writes ("ui"/"rc_version").
	static constexpr int RcVersionCurrent = 7;

	// ---- text encoding of the engine's strings
	static constexpr char TessaronLocaleEncoding[] = "UTF-8";

	// ---- files and folders, appended to the standard locations
	static constexpr char PathAvatars[] = "/avatars/";
	static constexpr char PathVCards[] = "/vcards/";
	static constexpr char PathCaptures[] = "/orvane/captures/";
	static constexpr char PathCodecs[] = "/codecs/";
	static constexpr char PathFiles[] = "/files/";
	static constexpr char PathLogs[] = "/logs/";
	static constexpr char PathUserCertificates[] = "/usr-crt/";
	static constexpr char PathZrtpSecrets[] = "/zidcache";
	static constexpr char PathConfig[] = "/tessaronrc";
	// Data of an installation from before the application's renaming: its presence keeps the old folders.
	static constexpr char LegacyDataFolderName[] = "tessaron";
	static constexpr char PathDatabase[] = "/tessaron.db";
	static constexpr char PathFactoryConfig[] = "/orvane/tessaronrc-factory";
	// The file name of a download whose address names no file.
	static constexpr char DownloadDefaultFileName[] = "download";
	// The suffix of a loadable library on this platform, without the dot.
	static constexpr char LibraryExtension[] = "so";

private:
	QRegularExpression mUriRegExp;
};
