// The window of the start-up benchmark's references: the smallest Qt Quick window, drawn the way the program draws its
// own (OpenGL, contexts shared, no vertical sync), which prints the same line as the program on its first frame.
// 1024x700 unless the command line gives another size.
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

// The window's size from "--size WIDTHxHEIGHT" among the arguments; 1024x700 without.
inline QSize windowSize(const QStringList &arguments) {
	const int at = arguments.indexOf(QStringLiteral("--size"));
	const QStringList sides = at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].split('x') : QStringList();
	const QSize size = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
	return size.isValid() && !size.isEmpty() ? size : QSize(1024, 700);
}

// Shows the window; its first frame prints the program's line.
inline void showWindow(QQmlApplicationEngine &engine, QSize size) {
	QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
	QObject::connect(
	    &engine, &QQmlApplicationEngine::objectCreated, &engine,
	    [](QObject *object) {
		    auto window = qobject_cast<QQuickWindow *>(object);
		    if (!window) QCoreApplication::exit(1);
		    QObject::connect(
		        window, &QQuickWindow::frameSwapped, window,
		        [window]() {
			        qInfo().noquote() << QStringLiteral("[App]: Main window's first frame drawn (%1x%2)")
			                                 .arg(window->width())
			                                 .arg(window->height());
		        },
		        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
	    },
	    Qt::DirectConnection);
	engine.loadData(QStringLiteral("import QtQuick\nWindow { width: %1; height: %2; visible: true; color: \"#FAFEFF\"\n"
	                               "Text { anchors.centerIn: parent; text: \"Orvane\"; font.pixelSize: 28 } }")
	                    .arg(size.width())
	                    .arg(size.height())
	                    .toUtf8());
}

} // namespace reference
