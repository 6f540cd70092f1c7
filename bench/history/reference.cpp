// The plain Qt Quick references of the history benchmark, one measure per process, drawn as the program draws (the
// start-up benchmark's reference window set-up), in a window of the program's size:
// - `--list ROWS`: a list view of ROWS rows as the calls and contacts tabs show them (56 px high, 10 apart, a round
//   picture of 45 px with initials and a name), made when it is opened, as a tab page is;
// - `--popup ROWS`: a text field whose first key opens a popup (400 px high at most) with a list view of ROWS
//   suggestion rows of the same kind, after the same pause in typing as the program's search bar (300 ms).
// Each prints "figures <ms> <s of CPU> <MiB of RSS grown> <rows made> <objects per row>": the opening (the key)
// until the first frame that shows the rows, the processor time of that span, the resident memory it left 1 s later,
// and the rows the list made with the objects under it per row.
//
// bench_history_reference --list ROWS|--popup ROWS [--size WIDTHxHEIGHT]
#include <QQuickItem>
#include <QTest>
#include <cstdio>
#include <string>

#include "common/frame.hh"
#include "common/made.hh"
#include "common/process-memory.hh"
#include "startup/reference-window.hpp"

namespace {

// A row: the round picture and the name.
const char *const Row = R"(
	component Row: Item {
		required property int index
		readonly property bool peerRow: true
		width: ListView.view.width
		height: 56
		Rectangle {
			id: picture
			x: 10
			anchors.verticalCenter: parent.verticalCenter
			width: 45
			height: 45
			radius: width / 2
			color: "#DFECF2"
			Text { anchors.centerIn: parent; text: "P" + (index % 10); color: "#4E6074"; font.pixelSize: 16 }
		}
		Text {
			anchors.left: picture.right
			anchors.leftMargin: 10
			anchors.verticalCenter: parent.verticalCenter
			text: "Peer " + index
			font.pixelSize: 14
		}
	}
)";

// The window of that size holding `content`, whose "%1" stands for the number of rows.
QByteArray scene(QSize size, int rows, const char *content) {
	return QStringLiteral("import QtQuick\nimport QtQuick.Controls.Basic\nWindow {\nwidth: %1; height: %2; visible: "
	                      "true; color: \"#FAFEFF\"\n%3\n%4\n}\n")
	    .arg(size.width())
	    .arg(size.height())
	    .arg(QString::fromUtf8(Row), QString::fromUtf8(content).arg(rows))
	    .toUtf8();
}

// The list, made when the loader is activated.
const char *const List = R"(
	Loader {
		objectName: "page"; anchors.fill: parent; anchors.margins: 40; active: false
		sourceComponent: ListView { objectName: "rows"; clip: true; spacing: 10; model: %1; delegate: Row {} }
	})";

// The field whose text opens the popup after a pause in typing.
const char *const Popup = R"(
	TextField {
		objectName: "field"; x: 40; y: 10; width: parent.width - 80; focus: true
		onTextChanged: pause.restart()
		Timer { id: pause; interval: 300; onTriggered: suggestions.open() }
		Popup {
			id: suggestions; y: parent.height; width: parent.width; padding: 20
			height: Math.min(list.contentHeight, 400) + 2 * padding
			contentItem: ListView {
				id: list; objectName: "rows"; clip: true; spacing: 10
				model: suggestions.opened || suggestions.visible ? %1 : 0; delegate: Row {}
			}
		}
	})";

} // namespace

int main(int argc, char *argv[]) {
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	reference::setUpDrawing();
	QGuiApplication application(argc, argv);
	const QStringList arguments = application.arguments();
	const bool popup = arguments.contains("--popup");
	const int at = arguments.indexOf(popup ? "--popup" : "--list");
	const int rows = at > 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : -1;
	if (rows < 0) {
		std::printf("error usage: bench_history_reference --list ROWS|--popup ROWS [--size WIDTHxHEIGHT]\n");
		return 2;
	}
	const QSize size = reference::windowSize(arguments);
	QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
	QQmlApplicationEngine engine;
	engine.loadData(scene(size, rows, popup ? Popup : List));
	auto window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects()[0]);
	const auto drawn = [&] { return window && window->isExposed(); };
	if (!window || bench::untilFrameShowing(window, drawn, bench::Clock::now(), 20) < 0) {
		std::printf("error the window was not drawn\n");
		return 1;
	}
	bench::idleFor(2000);
	const auto shownRows = [&] {
		auto list = window->findChild<QQuickItem *>("rows");
		return list && list->isVisible() && list->property("count").toInt() == rows;
	};
	const double memory = bench::residentMiB(), cpu = bench::cpuSeconds();
	const auto start = bench::Clock::now();
	if (popup) {
		auto field = window->findChild<QQuickItem *>("field");
		window->requestActivate();
		field->forceActiveFocus();
		QTest::keyClick(window, 'a');
	} else {
		window->findChild<QObject *>("page")->setProperty("active", true);
	}
	const double seconds = bench::untilFrameShowing(window, shownRows, start, 20);
	const double cpuS = bench::cpuSeconds() - cpu;
	if (seconds < 0) {
		std::printf("error the rows were not shown\n");
		return 1;
	}
	bench::idleFor(1000);
	const bench::Made made = bench::made(window->findChild<QQuickItem *>("rows"), "peerRow");
	std::printf("figures %.1f %.3f %.1f %d %.1f\n", seconds * 1000, cpuS, bench::residentMiB() - memory, made.rows,
	            made.perRow());
	return 0;
}
