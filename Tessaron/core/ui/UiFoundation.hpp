// Installs the interface's foundation on a QML engine: the fonts, the native QML types of the style layer
// (FocusHelper, DashRectangle, FirstFrame, RequestDialog, AccessibilityHelperCpp, the dial plans of the phone-number
// inputs), the root-context FocusNavigator and the seven image providers in their fixed order. Called by the
// application when it builds its engine, and by the view tests.
#pragma once

#include <QString>

class QQmlEngine;

class UiFoundation {
public:
	// Registers every font file of ":/data/fonts/" with the application; true when all of them loaded.
	static bool registerFonts();
	// Registers the native QML types; safe to call more than once.
	static void registerTypes();
	// "internal", "emoji", "avatar", "screen", "window", "window_icon", "thumbnail"; the engine owns them.
	static void registerImageProviders(QQmlEngine *engine, const QString &avatarsPath);
	// Everything above, plus the engine's FocusNavigator published as the root-context property "FocusNavigator".
	static void install(QQmlEngine *engine, const QString &avatarsPath);
};
