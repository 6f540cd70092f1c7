// The program's incubation controller: an asynchronous Loader's item is whole by the time anything else runs, so a
// Loader torn down leaves nothing behind. Qt's own controller makes such an item a slice at a time between frames,
// and a tear-down between two slices could leave the piece being made without a parent, for good.
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

#include "TestApplication.hpp"
#include "core/memory/IncubationController.hpp"

namespace {
// The pieces the QML made, watched without being held.
class Pieces : public QObject {
	Q_OBJECT
public:
	Q_INVOKABLE bool made(QObject *piece) {
		mPieces.append(piece);
		return true;
	}
	int count() const {
		return int(mPieces.size());
	}
	int alive() const {
		return int(
		    std::count_if(mPieces.begin(), mPieces.end(), [](const QPointer<QObject> &p) { return !p.isNull(); }));
	}

private:
	QList<QPointer<QObject>> mPieces;
};

constexpr int Rows = 2000;

// A window, and a part with an asynchronous Loader whose item holds many rows, each made on its own.
constexpr char Window[] = R"(import QtQuick
Window {
	width: 200
	height: 200
	visible: true
	property Component part: Item {
		property alias loader: loader
		Loader {
			id: loader
			asynchronous: true
			sourceComponent: Item {
				Repeater {
					model: %1
					Rectangle {
						width: 10
						height: 10
						Text { text: index }
						// Counted as soon as it exists, before it is complete.
						property bool counted: pieces.made(this)
					}
				}
			}
		}
	}
})";
} // namespace

class IncubationControllerTest : public QObject {
	Q_OBJECT
private slots:
	void anAsynchronousItemIsWholeBeforeAnythingElseRunsAndLeavesNothingWhenTornDown() {
		QQmlApplicationEngine engine;
		IncubationController::install(&engine);
		Pieces pieces;
		engine.rootContext()->setContextProperty(QStringLiteral("pieces"), &pieces);
		engine.loadData(QString::fromLatin1(Window).arg(Rows).toUtf8());
		QCOMPARE(engine.rootObjects().size(), 1);
		auto window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
		QVERIFY(window);
		QVERIFY(QTest::qWaitForWindowExposed(window));
		auto part = window->property("part").value<QQmlComponent *>();
		QVERIFY(part);

		// Looked at, then torn down, as soon as the first row of its item exists.
		for (int round = 0; round < 3; ++round) {
			const int before = pieces.count();
			auto host = qobject_cast<QQuickItem *>(part->create());
			QVERIFY(host);
			host->setParentItem(window->contentItem());
			QVERIFY(QTest::qWaitFor([&] { return pieces.count() > before; }));
			QCOMPARE(pieces.count() - before, Rows);
			QCOMPARE(host->property("loader").value<QObject *>()->property("status").toInt(), 1); // Loader.Ready
			delete host;
		}
		engine.collectGarbage();
		QTRY_COMPARE(pieces.alive(), 0);
	}
};

TESSARON_TEST_MAIN(IncubationControllerTest)
#include "incubation_controller_test.moc"
