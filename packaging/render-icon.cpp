// Draws the program's icon at the sizes of the icon theme's bitmap folders, from its SVG file.
// Usage: render-icon <icon.svg> <output folder> <size>...; writes <output folder>/<size>/orvane.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[]) {
	QGuiApplication application(argc, argv);
	const QStringList arguments = application.arguments();
	if (arguments.size() < 4) {
		std::fprintf(stderr, "Usage: render-icon <icon.svg> <output folder> <size>...\n");
		return 2;
	}
	QSvgRenderer renderer(arguments.at(1));
	if (!renderer.isValid()) {
		std::fprintf(stderr, "render-icon: cannot read %s\n", qPrintable(arguments.at(1)));
		return 1;
	}
	for (const QString &text : arguments.mid(3)) {
		bool isNumber = false;
		const int size = text.toInt(&isNumber);
		if (!isNumber || size <= 0) {
			std::fprintf(stderr, "render-icon: not a size: %s\n", qPrintable(text));
			return 2;
		}
		QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
		image.fill(Qt::transparent);
		QPainter painter(&image);
		renderer.render(&painter);
		painter.end();
		const QString folder = arguments.at(2) + QLatin1Char('/') + text;
		const QString file = folder + QStringLiteral("/orvane.png");
		if (!QDir().mkpath(folder) || !image.save(file)) {
			std::fprintf(stderr, "render-icon: cannot write %s\n", qPrintable(file));
			return 1;
		}
	}
	return 0;
}
