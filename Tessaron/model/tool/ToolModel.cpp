/*
 * Translates between the application's values and the engine's (addresses, presences, account
 * sections, audio devices, the user agent) and brings downloaded codec libraries into the process.
 * Most conversions fetch the core through CoreModel on each call and fall back to null or a
 * default text when there is none. Codecs move in two steps: updateCodecs renames the waiting
 * files into place, then loadDownloadedCodecs hands each library to loadCodecLibrary and finally
 * has the core look for plug-ins again. An update put in place after that loading pass is not
 * picked up by it, so updateCodecs belongs first.
 */
#include "ToolModel.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

#include <tessaron/account.hh>
#include <tessaron/config.hh>
#include <tessaron/core.hh>
#include <tessaron/presence.hh>

#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/UrlInterpreter.hpp"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/thread/Thread.hpp"

namespace {
// The extension with its leading dot, so that endsWith() matches a real extension and not a name
// that merely ends in the same letters. Built once, on first use.
const QString &librarySuffix() {
	static const QString suffix = QStringLiteral(".%1").arg(QString::fromLatin1(Constants::LibraryExtension));
	return suffix;
}

// Replaces `to` by `from` in one step, so that an interrupted update never leaves the folder without `to`.
bool renameOver(const QString &from, const QString &to) {
	// std::rename is used because QFile::rename refuses to overwrite an existing file, whereas
	// replacing the installed one is the point here. Both paths must be on the same file system.
	return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Reads at most 128 bytes, enough for the 64 hexadecimal characters of a SHA-256 digest and a line
// end, then trims and lowercases them for a plain string comparison. A file that cannot be opened
// gives an empty string, which loadCodecLibrary treats as a refusal.
QString readDigest(const QString &path) {
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly)) return QString();
	return QString::fromLatin1(file.read(128)).trimmed().toLower();
}
} // namespace

std::shared_ptr<tessaron::Address> ToolModel::interpretUrl(const QString &address) {
	auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
	return core ? UrlInterpreter::interpret(*core, Utils::appStringToCoreString(address)) : nullptr;
}

// Accounts are compared as objects, not by address: the third account of the list gives "proxy_2".
// The number follows the current order of the list, so a result kept by a caller can go stale when
// accounts are added, removed or reordered.
std::string ToolModel::configAccountSection(const std::shared_ptr<tessaron::Account> &account) {
	auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
	if (core) {
		int position = 0;
		for (const auto &listed : core->getAccountList()) {
			if (listed == account) return "proxy_" + std::to_string(position);
			++position;
		}
	}
	return "account";
}

std::shared_ptr<tessaron::PresenceModel> ToolModel::appPresenceToCorePresenceModel(TessaronEnums::Presence presence,
                                                                                   const QString &presenceNote) {
	using Activity = tessaron::PresenceActivity::Type;
	auto core = CoreModel::getInstance() ? CoreModel::getInstance()->getCore() : nullptr;
	if (!core) return nullptr;
	auto model = core->createPresenceModel();
	if (presence == TessaronEnums::Presence::Undefined) {
		qWarning().noquote() << sLog().arg(QStringLiteral("Trying to build PresenceModel from Undefined presence "));
		return nullptr;
	}
	// The status is open even for Offline: corePresenceModelToAppPresence reads any other status
	// as Undefined, and recognises Offline by its activity instead.
	model->setBasicStatus(tessaron::PresenceBasicStatus::Open);
	switch (presence) {
		case TessaronEnums::Presence::Busy:
			model->setActivity(Activity::Busy, "busy");
			break;
		case TessaronEnums::Presence::DoNotDisturb:
			// Do-not-disturb travels as the Other activity; the reverse conversion maps Other back
			// to it, so the two switches must change together.
			model->setActivity(Activity::Other, "dnd");
			break;
		case TessaronEnums::Presence::Offline:
			model->setActivity(Activity::PermanentAbsence, "offline");
			break;
		case TessaronEnums::Presence::Away:
			model->setActivity(Activity::Away, "away");
			break;
		// Online, like any value without a case above, sets no activity, and a missing activity is
		// what the reverse conversion reads as Online.
		default:
			break;
	}
	if (!presenceNote.isEmpty()) {
		QString language = QLocale().name();
		// Keeps the language and drops the territory: "fr_FR" becomes "fr".
		if (language.size() > 2) language = language.left(2);
		model->getNthService(0)->addNote(core->createPresenceNote(Utils::appStringToCoreString(presenceNote),
		                                                          Utils::appStringToCoreString(language)));
	}
	return model;
}

TessaronEnums::Presence
ToolModel::corePresenceModelToAppPresence(const std::shared_ptr<const tessaron::PresenceModel> &presenceModel) {
	using Activity = tessaron::PresenceActivity::Type;
	if (!presenceModel || presenceModel->getBasicStatus() != tessaron::PresenceBasicStatus::Open)
		return TessaronEnums::Presence::Undefined;
	const auto activity = presenceModel->getActivity();
	// This test must come before the switch, which dereferences the activity.
	if (!activity) return TessaronEnums::Presence::Online;
	switch (activity->getType()) {
		case Activity::Busy:
			return TessaronEnums::Presence::Busy;
		case Activity::Away:
			return TessaronEnums::Presence::Away;
		case Activity::PermanentAbsence:
			return TessaronEnums::Presence::Offline;
		case Activity::Other:
			return TessaronEnums::Presence::DoNotDisturb;
		default:
			qWarning().noquote() << sLog().arg(QStringLiteral("unhandled core activity type : ")) +
			                            QString::number(static_cast<int>(activity->getType()));
			return TessaronEnums::Presence::Undefined;
	}
}

QString ToolModel::computeUserAgent(const std::shared_ptr<tessaron::Config> &config) {
	QString deviceName = SettingsModel::getDeviceName(config);
	// Parentheses delimit the device name in the user agent, so those inside the name are escaped:
	// "Pad (2)" becomes "Pad \(2\)". Backslashes go first; done last, the replacement would double
	// the ones just added before the parentheses.
	deviceName.replace(QLatin1String("\\"), QLatin1String("\\\\"))
	    .replace(QLatin1String("("), QLatin1String("\\("))
	    .replace(QLatin1String(")"), QLatin1String("\\)"));
	// One arg() call with all four values fills the places in a single pass, so a "%1" inside a
	// device name stays as it is. Apostrophes are removed from the finished text, whichever value
	// brought them in.
	return QStringLiteral("%1 (%2) %3 Qt/%4 TessaronSDK")
	    .arg(Utils::getApplicationProduct(), deviceName, Utils::getOsProduct(), QString::fromLatin1(qVersion()))
	    .remove(QLatin1Char('\''));
}

// Appended to the whole file name, so a waiting "x.so.in" has its digest in "x.so.in.sha256" and
// the installed "x.so" in "x.so.sha256". updateCodecs relies on this to find both.
QString ToolModel::getCodecDigestFilePath(const QString &libraryPath) {
	return libraryPath + QStringLiteral(".sha256");
}

void ToolModel::updateCodecs() {
	mustBeInTessaronThread(sLog().arg(QStringLiteral("static void ToolModel::updateCodecs()")));
	const QString pendingSuffix = QStringLiteral(".in");
	const QDir folder(Paths::getCodecsDirPath());
	for (const QFileInfo &entry : folder.entryInfoList(QDir::Files)) {
		const QString name = entry.fileName();
		// suffix() is the part after the last dot, so a waiting digest, which ends in ".sha256",
		// is passed over here and moved together with its library below.
		if (entry.suffix() != QLatin1String("in")) continue;
		// With the library extension "so", "libx.so.in" gives "libx.so" and is installed, while
		// "notes.txt.in" gives "notes.txt" and is left alone.
		const QString target = name.left(name.size() - pendingSuffix.size());
		if (!target.endsWith(librarySuffix())) continue;
		const QString targetPath = folder.filePath(target);
		if (!renameOver(entry.absoluteFilePath(), targetPath)) {
			qWarning().noquote() << sLog().arg(QStringLiteral("Unable to install the codec update `%1`.").arg(name));
			// The old library and its digest stay as a matching pair, and the waiting file remains
			// for the next run of this method.
			continue;
		}
		// The recorded digest follows its library; a missing one leaves the library unloaded.
		const QString pendingDigest = getCodecDigestFilePath(entry.absoluteFilePath());
		// The library moves before its digest. Between the two renames the new library stands
		// beside the old digest, and loadCodecLibrary refuses that pair unless the content is the
		// same.
		if (QFile::exists(pendingDigest))
			renameOver(pendingDigest, getCodecDigestFilePath(targetPath));
		else
			QFile::remove(getCodecDigestFilePath(targetPath));
	}
}

void ToolModel::loadDownloadedCodecs() {
	mustBeInTessaronThread(sLog().arg(QStringLiteral("static void ToolModel::loadDownloadedCodecs()")));
	const QDir folder(Paths::getCodecsDirPath());
	qInfo().noquote() << QStringLiteral("[ToolModel] Loading downloaded codecs in folder %1…").arg(folder.path());
	for (const QFileInfo &entry : folder.entryInfoList(QDir::Files)) {
		const QString name = entry.fileName();
		// isLibrary() judges by the name alone, so digest files end up here too; the content is
		// checked in loadCodecLibrary.
		if (!QLibrary::isLibrary(name)) {
			qInfo().noquote() << QStringLiteral("[ToolModel] Found codec file `%1` that is not a library").arg(name);
			continue;
		}
		// The result is not needed: a refused library has logged its reason, and the others are
		// still tried.
		loadCodecLibrary(entry.absoluteFilePath());
	}
	// The engine looks for codec plug-ins among what is loaded now.
	auto model = CoreModel::getInstance();
	if (auto core = model ? model->getCore() : nullptr) core->reloadTsPlugins("");
	qInfo().noquote() << QStringLiteral("Finished loading downloaded codecs.");
}

bool ToolModel::loadCodecLibrary(const QString &path) {
	const QFileInfo library(path);
	const QString name = library.fileName();
	// Code is loaded into the process only as it was downloaded and checked, from a folder and a file that no
	// other user could have changed since.
	const auto othersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
	const QFileInfo folder(library.absolutePath());
	const uint me = uint(getuid());
	// The folder counts as much as the file, since whoever can write to it can replace both the
	// library and its digest. A folder with mode 0775 is refused for its group write bit; 0755
	// passes when this user owns it.
	if (folder.ownerId() != me || (folder.permissions() & othersWrite) || library.ownerId() != me ||
	    (library.permissions() & othersWrite)) {
		qWarning().noquote()
		    << QStringLiteral("[ToolModel] Codec `%1` lies where other users can write; not loaded.").arg(path);
		return false;
	}
	const QString expected = readDigest(getCodecDigestFilePath(library.absoluteFilePath()));
	// The empty case is tested on its own so that a missing digest can never equal a checksum that
	// came back empty.
	if (expected.isEmpty() || expected != Utils::getFileChecksum(library.absoluteFilePath())) {
		qWarning().noquote()
		    << QStringLiteral("[ToolModel] Codec `%1` does not match its recorded download; not loaded.").arg(name);
		return false;
	}
	qInfo().noquote() << QStringLiteral("Loading `%1` symbols…").arg(name);
	// Destroying a QLibrary does not unload what it loaded, so the symbols outlive this local
	// object.
	QLibrary loader(library.absoluteFilePath());
	if (!loader.load()) {
		qWarning().noquote() << QStringLiteral("[ToolModel] Failed to load `%1` symbols.").arg(name)
		                     << loader.errorString();
		return false;
	}
	qInfo().noquote() << QStringLiteral("[ToolModel] Loaded `%1` symbols…").arg(name);
	return true;
}

std::shared_ptr<tessaron::AudioDevice> ToolModel::findAudioDevice(const QString &id,
                                                                  tessaron::AudioDevice::Capabilities capability) {
	Thread::mustBeInTessaronThread(sLog().arg(Q_FUNC_INFO));
	auto model = CoreModel::getInstance();
	auto core = model ? model->getCore() : nullptr;
	if (!core) return nullptr;
	const std::string wanted = Utils::appStringToCoreString(id);
	// Capability and identifier must both match, because a device with the right identifier may
	// lack the direction asked for.
	for (const auto &device : core->getExtendedAudioDevices())
		if (device->hasCapability(capability) && device->getId() == wanted) return device;
	return nullptr;
}

// Both keys are present even without a device, so the interface can read them without testing
// first.
QVariantMap ToolModel::createVariant(const std::shared_ptr<const tessaron::AudioDevice> &device) {
	QVariantMap map;
	map.insert("id", device ? Utils::coreStringToAppString(device->getId()) : QString());
	map.insert("display_name",
	           device ? Utils::coreStringToAppString(device->getDriverName() + ": " + device->getDeviceName())
	                  : tr("unknown_audio_device_name"));
	return map;
}
