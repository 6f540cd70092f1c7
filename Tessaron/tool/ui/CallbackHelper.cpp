/*
 * Makes each helper deletable from QML.
 */
#include "CallbackHelper.hpp"

#include <QJSEngine>

CallbackHelper::CallbackHelper(QObject *parent) : QObject(parent) {
	// Without this, QML's destroy() throws on a helper created in C++.
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}
