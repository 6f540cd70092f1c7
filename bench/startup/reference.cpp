// The plain reference for the start-up benchmark: the smallest Qt Quick window. Its idle memory is what Qt, the X11
// client libraries and the OpenGL driver cost before any of the program's code.
#include "reference-window.hpp"

int main(int argc, char *argv[]) {
	reference::setUpDrawing();
	QGuiApplication application(argc, argv);
	QQmlApplicationEngine engine;
	reference::showWindow(engine, reference::windowSize(application.arguments()));
	return application.exec();
}
