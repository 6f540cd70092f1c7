// The reference for the start-up benchmark: the smallest Qt Quick window, drawn the way the program draws its
// own (OpenGL, contexts shared, no vertical sync), which prints the same line as the program on its first frame.
// Its idle memory is what Qt, the X11 client libraries and the OpenGL driver cost before any of the program's code.
#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSurfaceFormat>

int main(int argc, char *argv[]) {
	QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
	QSurfaceFormat format = QSurfaceFormat::defaultFormat();
	format.setSwapInterval(0);
	QSurfaceFormat::setDefaultFormat(format);
	QGuiApplication application(argc, argv);
	QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
	QQmlApplicationEngine engine;
	QObject::connect(
	    &engine, &QQmlApplicationEngine::objectCreated, &application,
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
	return application.exec();
}
