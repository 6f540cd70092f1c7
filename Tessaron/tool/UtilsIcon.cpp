// Utils: icons, colours and presence texts read from the interface's style files.
#include "Utils.hpp"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlProperty>

#include "core/App.hpp"
#include "tool/thread/Thread.hpp"

namespace {
// Returns a template for a second arg() call. The two values are filled in one pass, so the "%1"
// inserted as the second value survives to take the function name.
QString sLog() {
	return QStringLiteral("[%1]: %2").arg(QString::fromUtf8(Utils::gClassName), QStringLiteral("%1"));
}

// One instance of the style file, made on the application's QML engine at the first call that finds the engine,
// and kept: its bindings follow the theme. Null while the application has no QML engine.
QObject *styleObject(QObject *&kept, const char *url) {
	// kept refers to the caller's static pointer, so each style file has its own instance, shared
	// by later calls.
	if (kept) return kept;
	auto app = App::getInstance();
	QQmlEngine *engine = app ? app->getEngine() : nullptr;
	if (!engine) return nullptr;
	QQmlComponent component(engine, QUrl(QString::fromLatin1(url)));
	// The object is created without a parent and outlives the local component. If creation fails,
	// kept stays null and the next call tries again.
	kept = component.create();
	return kept;
}

// An invalid QVariant means there is no style object or no property of that name.
QVariant readStyle(QObject *&kept, const char *url, const QString &name) {
	QObject *style = styleObject(kept, url);
	return style ? QQmlProperty::read(style, name) : QVariant();
}
} // namespace

QColor Utils::getDefaultStyleColor(const QString &colorName) {
	static QObject *style = nullptr;
	Thread::mustBeInMainThread(sLog().arg(Q_FUNC_INFO));
	const QVariant value = readStyle(style, "qrc:/qt/qml/Tessaron/view/Style/DefaultStyle.qml", colorName);
	// A property declared as a colour comes back as QColor and is returned directly. Other types,
	// such as the text "#ff0000", go through the conversion below, and what cannot be converted
	// gives an invalid colour.
	if (value.metaType() == QMetaType::fromType<QColor>()) return value.value<QColor>();
	QColor color;
	if (value.isValid() &&
	    QMetaType::convert(value.metaType(), value.constData(), QMetaType::fromType<QColor>(), &color))
		return color;
	return QColor();
}

// An unknown name, or a call before the engine exists, gives an empty URL. Unlike the presence
// functions, this one does not check the thread itself.
QUrl Utils::getAppIcon(const QString &iconName) {
	static QObject *icons = nullptr;
	return readStyle(icons, "qrc:/qt/qml/Tessaron/view/Style/AppIcons.qml", iconName).toUrl();
}

// The names are properties of the style file and must be renamed together with it. Busy and
// DoNotDisturb share one colour; getPresenceIcon is what tells them apart.
QColor Utils::getPresenceColor(TessaronEnums::Presence presence) {
	Thread::mustBeInMainThread(sLog().arg(Q_FUNC_INFO));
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
	// Reached only by a value outside the cases above. This colour is valid but fully transparent,
	// unlike the invalid QColor() returned for Undefined.
	return QColor(0, 0, 0, 0);
}

QUrl Utils::getPresenceIcon(TessaronEnums::Presence presence) {
	Thread::mustBeInMainThread(sLog().arg(Q_FUNC_INFO));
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
		// Undefined ends here, so such a contact gets an empty URL.
		default:
			return QUrl();
	}
}

// QT_TRANSLATE_NOOP only marks the identifiers for the translation tools; the lookup happens in
// the last line, in the language installed at that moment. Both must use the "Utils" context, or
// the text is not found.
QString Utils::getPresenceStatus(TessaronEnums::Presence presence) {
	Thread::mustBeInMainThread(sLog().arg(Q_FUNC_INFO));
	const char *id = nullptr;
	switch (presence) {
		case TessaronEnums::Presence::Online:
			id = QT_TRANSLATE_NOOP("Utils", "contact_presence_status_available");
			break;
		case TessaronEnums::Presence::Busy:
			id = QT_TRANSLATE_NOOP("Utils", "contact_presence_status_busy");
			break;
		case TessaronEnums::Presence::DoNotDisturb:
			id = QT_TRANSLATE_NOOP("Utils", "contact_presence_status_do_not_disturb");
			break;
		case TessaronEnums::Presence::Offline:
			id = QT_TRANSLATE_NOOP("Utils", "contact_presence_status_offline");
			break;
		case TessaronEnums::Presence::Away:
			id = QT_TRANSLATE_NOOP("Utils", "contact_presence_status_away");
			break;
		default:
			return QString();
	}
	return QCoreApplication::translate("Utils", id);
}

// A refresh shows the same icon as a first registration in progress. States not listed give an
// empty URL.
QUrl Utils::getRegistrationStateIcon(TessaronEnums::RegistrationState state) {
	Thread::mustBeInMainThread(sLog().arg(Q_FUNC_INFO));
	switch (state) {
		case TessaronEnums::RegistrationState::None:
		case TessaronEnums::RegistrationState::Cleared:
			return getAppIcon(QStringLiteral("registrationDeactivated"));
		case TessaronEnums::RegistrationState::Progress:
		case TessaronEnums::RegistrationState::Refreshing:
			return getAppIcon(QStringLiteral("registrationProgress"));
		case TessaronEnums::RegistrationState::Failed:
			return getAppIcon(QStringLiteral("registrationError"));
		default:
			return QUrl();
	}
}
