// The window of the start-up benchmark's references: the smallest Qt Quick window, drawn the way the program draws its
// own (OpenGL, contexts shared, no vertical sync), which prints the same line as the program on its first frame.
#pragma once

#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSurfaceFormat>

namespace reference {

// Before the application object.
inline void setUpDrawing() {
	QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
	QSurfaceFormat format = QSurfaceFormat::defaultFormat();
	format.setSwapInterval(0);
	QSurfaceFormat::setDefaultFormat(format);
}

// Shows the window; its first frame prints the program's line.
inline void showWindow(QQmlApplicationEngine &engine) {
	QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
	QObject::connect(
	    &engine, &QQmlApplicationEngine::objectCreated, &engine,
	    [](QObject *object) {
		    auto window = qobject_cast<QQuickWindow *>(object);
		    if (!window) QCoreApplication::exit(1);
		    QObject::connect(
		        window, &QQuickWindow::frameSwapped, window,
		        []() { qInfo().noquote() << QStringLiteral("[App]: Main window's first frame drawn"); },
		        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
	    },
	    Qt::DirectConnection);
	engine.loadData("import QtQuick\nWindow { width: 1024; height: 700; visible: true; color: \"#FAFEFF\"\n"
	                "Text { anchors.centerIn: parent; text: \"Orvane\"; font.pixelSize: 28 } }");
}

} // namespace reference
