/*
 * Maps colour and icon names, and the presence and registration states behind them, to values read
 * from the QML style singletons, and turns SVG images into cached PNG files. A state picks a name,
 * readStyle() reads the property of that name through a holder object living in the QML engine,
 * and convertTo() gives it its C++ type. Without an engine, or for an unknown name, the result is
 * a default-constructed value, not an error. getIconAsPng() stands apart: it needs no QML, only a
 * path, a size and the cache folder.
 */
#include "core/utils/AppUtils.hpp"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>

#include "core/App.hpp"

// ---- icons, colours and presence texts

namespace {
// The result is itself a template: its second place is filled with the text %1, where the caller's
// own arg() then puts the method signature.
QString sLog() {
	return QStringLiteral("[%1]: %2").arg(QString::fromUtf8(Utils::gClassName), QStringLiteral("%1"));
}

// The style singletons of the application's QML engine, the instances its views use, so that a value read
// follows the theme; held by one object per engine, which goes with the engine at a restart.
QObject *styleSingleton(const char *name) {
	// Both pointers turn null when their object is deleted, so the first call after a restart
	// builds a new holder.
	static QPointer<QObject> holder;
	static QPointer<QQmlEngine> holderEngine;
	auto app = App::getInstance();
	QQmlEngine *engine = app ? app->getEngine() : nullptr;
	if (!engine) return nullptr;
	if (!holder || holderEngine != engine) {
		QQmlComponent component(engine);
		component.setData(
		    "import QtQuick\nimport Tessaron\n"
		    "QtObject { readonly property var colors: DefaultStyle; readonly property var icons: AppIcons }",
		    QUrl(QStringLiteral("qrc:/qt/qml/Tessaron/view/Style/StyleReader.qml")));
		holder = component.create();
		if (!holder) return nullptr;
		// create() leaves the object to its caller; the engine as parent takes it over.
		holder->setParent(engine);
		holderEngine = engine;
	}
	return holder->property(name).value<QObject *>();
}

QVariant readStyle(const char *singleton, const QString &name) {
	QObject *style = styleSingleton(singleton);
	// The temporary made by toUtf8() lives until the end of the whole expression, so the pointer
	// stays valid during the property() call.
	return style ? style->property(name.toUtf8().constData()) : QVariant();
}

template <class T> T convertTo(const QVariant &value) {
	if (value.metaType() == QMetaType::fromType<T>()) return value.value<T>();
	T converted;
	// A failed conversion gives T(), so a caller never sees a half-converted value.
	if (!value.isValid() ||
	    !QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<T>(), &converted))
		return T();
	return converted;
}
} // namespace

QColor AppUtils::getDefaultStyleColor(const QString &colorName) {
	mustBeInMainThread(sLog().arg(QStringLiteral("static QColor AppUtils::getDefaultStyleColor(const QString &)")));
	return convertTo<QColor>(readStyle("colors", colorName));
}

QUrl AppUtils::getAppIcon(const QString &iconName) {
	return convertTo<QUrl>(readStyle("icons", iconName));
}

QColor AppUtils::getPresenceColor(TessaronEnums::Presence presence) {
	mustBeInMainThread(sLog().arg(QStringLiteral("static QColor AppUtils::getPresenceColor(TessaronEnums::Presence)")));
	// No default label, so that the compiler can warn when an enumerator has no case.
	switch (presence) {
		case TessaronEnums::Presence::Undefined:
			return QColor();
		case TessaronEnums::Presence::Online:
			return getDefaultStyleColor(QStringLiteral("success_500_main"));
		case TessaronEnums::Presence::Busy:
		case TessaronEnums::Presence::DoNotDisturb:
			return getDefaultStyleColor(QStringLiteral("danger_500_main"));
		case TessaronEnums::Presence::Offline:
			return getDefaultStyleColor(QStringLiteral("main2_600"));
		case TessaronEnums::Presence::Away:
			return getDefaultStyleColor(QStringLiteral("warning_500_main"));
	}
	// Reached only by a value that matches no case: a valid, fully transparent colour, whereas
	// Undefined gives an invalid one.
	return QColor(0, 0, 0, 0);
}

QUrl AppUtils::getPresenceIcon(TessaronEnums::Presence presence) {
	mustBeInMainThread(sLog().arg(QStringLiteral("static QUrl AppUtils::getPresenceIcon(TessaronEnums::Presence)")));
	switch (presence) {
		case TessaronEnums::Presence::Online:
			return getAppIcon(QStringLiteral("presenceOnline"));
		case TessaronEnums::Presence::Busy:
			return getAppIcon(QStringLiteral("presenceBusy"));
		case TessaronEnums::Presence::DoNotDisturb:
			return getAppIcon(QStringLiteral("presenceDoNotDisturb"));
		case TessaronEnums::Presence::Offline:
			return getAppIcon(QStringLiteral("presenceOffline"));
		case TessaronEnums::Presence::Away:
			return getAppIcon(QStringLiteral("presenceAway"));
		// Undefined has no icon: it leaves the switch and gives an empty URL.
		case TessaronEnums::Presence::Undefined:
			break;
	}
	return QUrl();
}

QString AppUtils::getPresenceStatus(TessaronEnums::Presence presence) {
	mustBeInMainThread(
	    sLog().arg(QStringLiteral("static QString AppUtils::getPresenceStatus(TessaronEnums::Presence)")));
	switch (presence) {
		case TessaronEnums::Presence::Online:
			return Utils::tr("contact_presence_status_available");
		case TessaronEnums::Presence::Busy:
			return Utils::tr("contact_presence_status_busy");
		case TessaronEnums::Presence::DoNotDisturb:
			return Utils::tr("contact_presence_status_do_not_disturb");
		case TessaronEnums::Presence::Offline:
			return Utils::tr("contact_presence_status_offline");
		case TessaronEnums::Presence::Away:
			return Utils::tr("contact_presence_status_away");
		case TessaronEnums::Presence::Undefined:
			break;
	}
	return QString();
}

QUrl AppUtils::getRegistrationStateIcon(TessaronEnums::RegistrationState state) {
	mustBeInMainThread(
	    sLog().arg(QStringLiteral("static QUrl AppUtils::getRegistrationStateIcon(TessaronEnums::RegistrationState)")));
	switch (state) {
		case TessaronEnums::RegistrationState::None:
		case TessaronEnums::RegistrationState::Cleared:
			return getAppIcon(QStringLiteral("registrationDeactivated"));
		case TessaronEnums::RegistrationState::Progress:
		case TessaronEnums::RegistrationState::Refreshing:
			return getAppIcon(QStringLiteral("registrationProgress"));
		case TessaronEnums::RegistrationState::Failed:
			return getAppIcon(QStringLiteral("registrationError"));
		// A working registration needs no icon, so Ok gives an empty URL.
		case TessaronEnums::RegistrationState::Ok:
			break;
	}
	return QUrl();
}

QString AppUtils::getIconAsPng(const QString &imagePath, const QSize &size) {
	const QString internalPrefix = QStringLiteral("image://internal/");
	const QString path = imagePath.startsWith(internalPrefix)
	                         ? QStringLiteral(":/data/image/") + imagePath.mid(internalPrefix.size())
	                         : imagePath;
	QSvgRenderer renderer(path);
	if (!renderer.isValid()) return QString();
	// A folder of the user's own, and one file per icon and size, written whole or not at all.
	const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/icons/");
	// phone.svg at 64 by 64 becomes phone_64x64.png.
	const QString target =
	    folder +
	    QStringLiteral("%1_%2x%3.png").arg(QFileInfo(path).completeBaseName()).arg(size.width()).arg(size.height());
	if (QFileInfo::exists(target)) return target;
	if (!QDir().mkpath(folder)) return QString();
	QImage image(size, QImage::Format_ARGB32_Premultiplied);
	// A new QImage holds undefined pixels, which would show through wherever the SVG draws
	// nothing.
	image.fill(Qt::transparent);
	QPainter painter(&image);
	renderer.render(&painter);
	// The painter must let go of the image before it is saved.
	painter.end();
	QSaveFile file(target);
	// Without commit() the QSaveFile drops its temporary file, so the exists() test above cannot
	// find a partial picture.
	if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) return QString();
	return target;
}
