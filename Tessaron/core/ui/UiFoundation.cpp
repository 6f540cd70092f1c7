#include "UiFoundation.hpp"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QQmlContext>
#include <QQmlEngine>
#include <QResource>
#include <QtDebug>

#include "core/phone-number/PhoneNumber.hpp"
#include "core/phone-number/PhoneNumberProxy.hpp"
#include "tool/Constants.hpp"
#include "tool/accessibility/AccessibilityHelper.hpp"
#include "tool/accessibility/FocusHelper.hpp"
#include "tool/accessibility/FocusNavigator.hpp"
#include "tool/providers/AvatarProvider.hpp"
#include "tool/providers/EmojiProvider.hpp"
#include "tool/providers/ImageProvider.hpp"
#include "tool/providers/ScreenProvider.hpp"
#include "tool/providers/ThumbnailProvider.hpp"
#include "tool/providers/WindowIconProvider.hpp"
#include "tool/providers/WindowProvider.hpp"
#include "tool/request/RequestDialog.hpp"
#include "tool/ui/DashRectangle.hpp"
#include "tool/ui/FirstFrame.hpp"
#include "tool/ui/WindowPatch.hpp"

namespace {
// The fonts are stored uncompressed in the program: the font database reads them in place, so that only the
// parts in use are paged in (the colour emoji font alone is 11 MB and a copy of it would stay on the heap).
int addResourceFont(const QString &path) {
	const QResource resource(path);
	if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
		return QFontDatabase::addApplicationFont(path);
	return QFontDatabase::addApplicationFontFromData(
	    QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
}
} // namespace

bool UiFoundation::registerFonts() {
	bool allLoaded = true;
	QDirIterator fonts(QStringLiteral(":/data/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
	while (fonts.hasNext()) {
		const QString path = fonts.next();
		if (addResourceFont(path) < 0) {
			qWarning().noquote() << "Unable to load the font" << path;
			allLoaded = false;
		}
	}
	// A glyph the program's font lacks (an emoji in a message bubble) is taken from the bundled colour emoji font,
	// as the emoji picker shows it, before any font of the machine (whose first one with the glyph may draw a
	// monochrome outline).
	QFont::insertSubstitution(Constants::getDefaultFont(), QStringLiteral("Noto Color Emoji"));
	return allLoaded;
}

void UiFoundation::registerTypes() {
	qmlRegisterType<FocusHelper>("CustomControls", 1, 0, "FocusHelper");
	qmlRegisterType<DashRectangle>("Tessaron", 1, 0, "DashRectangle");
	qmlRegisterType<FirstFrame>("Tessaron", 1, 0, "FirstFrame");
	qmlRegisterType<WindowPatch>("Tessaron", 1, 0, "WindowPatch");
	qmlRegisterUncreatableType<RequestDialog>("Tessaron", 1, 0, "RequestDialog", QStringLiteral("Uncreatable"));
	// The dial plans of the country calling-code picker.
	qmlRegisterType<PhoneNumberProxy>("Tessaron", 1, 0, "PhoneNumberProxy");
	qmlRegisterUncreatableType<PhoneNumber>("Tessaron", 1, 0, "PhoneNumber", QStringLiteral("Uncreatable"));
	qmlRegisterSingletonType<AccessibilityHelper>(
	    "AccessibilityHelperCpp", 1, 0, "AccessibilityHelperCpp",
	    [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new AccessibilityHelper(engine); });
}

void UiFoundation::registerImageProviders(QQmlEngine *engine, const QString &avatarsPath) {
	engine->addImageProvider(ImageProvider::ProviderId, new ImageProvider());
	engine->addImageProvider(EmojiProvider::ProviderId, new EmojiProvider());
	engine->addImageProvider(AvatarProvider::ProviderId, new AvatarProvider(avatarsPath));
	engine->addImageProvider(ScreenProvider::ProviderId, new ScreenProvider());
	engine->addImageProvider(WindowProvider::ProviderId, new WindowProvider());
	engine->addImageProvider(WindowIconProvider::ProviderId, new WindowIconProvider());
	engine->addImageProvider(ThumbnailProvider::ProviderId, new ThumbnailProvider());
}

void UiFoundation::install(QQmlEngine *engine, const QString &avatarsPath) {
	engine->rootContext()->setContextProperty(QStringLiteral("FocusNavigator"), new FocusNavigator(engine));
	registerTypes();
	registerImageProviders(engine, avatarsPath);
}
