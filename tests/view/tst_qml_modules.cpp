// Every QML file of the program and every QML module it imports, loaded on the program's own engine as the program
// loads them: a module missing from the machine (a package the program needs and the installation lacks) fails
// here rather than in the user's hands. Each file of the program compiles (its imports, its scripts and the types it
// uses resolved); each module the files import, the modules its qmldir imports, and the implementation modules
// beneath it (Qt's lower-case ones, such as the file dialog's QtQuick.Dialogs.quickimpl, which the dialogs load only
// when they first open) has each of its QML files compiled, their own imports with them.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"
#include "tool/ui/QmlModules.hpp"

#include <QDirIterator>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

class QmlModulesTest : public QObject {
	Q_OBJECT
public:
	explicit QmlModulesTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QSharedPointer<App> mApp;
	// The modules the program's files import, by name.
	QSet<QString> mImported;

	// The errors of compiling the component, empty when it compiles.
	QString compile(QQmlComponent &component) {
		return component.isError() ? component.errorString().trimmed() : QString();
	}
	QString compileFile(const QUrl &url) {
		QQmlComponent component(mApp->getEngine(), url, QQmlComponent::PreferSynchronous);
		return compile(component);
	}
	// A piece of QML that imports the module (and uses what `body` names of it).
	QString compileImport(const QString &module, const QString &body = QString()) {
		QQmlComponent component(mApp->getEngine());
		component.setData(QStringLiteral("import QtQml\nimport %1\nQtObject { %2 }\n").arg(module, body).toUtf8(),
		                  QUrl(QStringLiteral("qrc:/tests/%1.qml").arg(module)));
		return compile(component);
	}
	// The folder of the module's qmldir that the engine takes (the first on its import paths; ":/..." in the
	// program's resources or a plugin's), empty for a module registered from C++.
	QString moduleFolder(const QString &module) const {
		for (QString path : mApp->getEngine()->importPathList()) {
			if (path.startsWith(QLatin1String("qrc:"))) path = path.mid(3);
			const QString folder =
			    path + QLatin1Char('/') + QString(module).replace(QLatin1Char('.'), QLatin1Char('/'));
			if (QFile::exists(folder + QLatin1String("/qmldir"))) return folder;
		}
		return QString();
	}
	static QUrl urlOf(const QString &file) {
		return file.startsWith(QLatin1Char(':')) ? QUrl(QLatin1String("qrc") + file) : QUrl::fromLocalFile(file);
	}

private slots:
	void initTestCase() {
		views::startProgram(mApp, {1000, 700});
	}

	// Qt's file and folder dialogs load their modules only when one first opens: the program checks those then, not
	// at start, and a module missing at that time is named in one message and no dialog opens. The modules are out
	// of reach: the engine looks only in a scratch import path and in the program's resources (the window's import
	// of QtQuick.Dialogs has loaded its implementation module, not the folder model nor the style the dialogs are
	// drawn in). First: no test before has opened a dialog or loaded the modules.
	void aDialogMissingItsModulesIsAMessage() {
		QTemporaryDir scratch;
		QVERIFY(scratch.isValid());
		QQmlEngine *engine = mApp->getEngine();
		views::ToastRecorder recorder(mApp->getMainWindow());
		const QStringList importPaths = engine->importPathList();
		engine->setImportPathList({scratch.path(), QStringLiteral("qrc:/qt/qml")});
		const bool loadable = AppUtils::dialogsLoadable();
		engine->setImportPathList(importPaths);
		QVERIFY2(!loadable, "the dialogs' modules were taken as loaded at start");
		const QString message = AppUtils::modulesMissingMessage(
		    {QStringLiteral("Qt.labs.folderlistmodel"), QStringLiteral("QtQuick.Controls.Fusion")});
		QTRY_VERIFY2_WITH_TIMEOUT(recorder.seen(message), qPrintable(recorder.all().join(QLatin1Char('\n'))), 10000);
		QCOMPARE(recorder.all().filter(QStringLiteral("folderlistmodel")).size(), 1);
	}

	void everyFileOfTheProgramCompiles() {
		static const QRegularExpression moduleImport(QStringLiteral("^\\s*import\\s+([A-Za-z][\\w.]*)"),
		                                             QRegularExpression::MultilineOption);
		QStringList failures;
		QDirIterator files(QStringLiteral(":/qt/qml/Tessaron"), {QStringLiteral("*.qml")}, QDir::Files,
		                   QDirIterator::Subdirectories);
		while (files.hasNext()) {
			const QString path = files.next();
			const QString errors = compileFile(QUrl(QLatin1String("qrc") + path));
			if (!errors.isEmpty()) failures << errors;
			QFile source(path);
			QVERIFY(source.open(QIODevice::ReadOnly));
			for (const auto &match : moduleImport.globalMatch(QString::fromUtf8(source.readAll())))
				mImported << match.captured(1);
		}
		QVERIFY2(mImported.contains(QStringLiteral("QtQuick")), "the program's files were read");
		QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
	}

	// The build compiles every file of the program into it, and Qt runs that code without compiling the file from
	// its source again, at every start: a file it compiled so would have left its cache in the program's cache folder.
	void everyFileOfTheProgramComesCompiled() {
		QVERIFY(!mImported.isEmpty());
		const QString cache =
		    QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1String("/qmlcache");
		QVERIFY2(!QFileInfo::exists(cache), qPrintable(QDir(cache).entryList(QDir::Files).join(QLatin1Char(' '))));
	}

	// A Qt module left out of those the program imports before the engine's start holds the main window's files
	// back until the start has ended: the start is slower, nothing else shows it.
	void everyQtModuleIsImportedBeforeTheEngineStarts() {
		QVERIFY(!mImported.isEmpty());
		QSet<QString> early;
		for (const char *module : Constants::InterfaceModules)
			early << QString::fromLatin1(module);
		QStringList missing;
		for (const QString &module : mImported)
			if (module.startsWith(QLatin1String("Qt")) && !early.contains(module)) missing << module;
		QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
	}

	void everyModuleTheProgramImportsLoads() {
		QVERIFY(!mImported.isEmpty());
		static const QRegularExpression typeLine(
		    QStringLiteral("^(singleton\\s+)?(?:internal\\s+)?([A-Z]\\w*)\\s+(?:\\d+\\.\\d+\\s+)?(\\S+\\.qml)$"));
		static const QRegularExpression importLine(QStringLiteral("^(?:default\\s+)?(?:import|depends)\\s+(\\S+)"));
		QStringList failures;
		QStringList modules = mImported.values();
		QSet<QString> seen(modules.begin(), modules.end());
		while (!modules.isEmpty()) {
			const QString module = modules.takeFirst();
			// The program's own module was compiled file by file.
			if (module == QLatin1String("Tessaron")) continue;
			// Loads the module, its plugin with the resources its qmldir prefers.
			const QString errors = compileImport(module);
			if (!errors.isEmpty()) {
				failures << errors;
				continue;
			}
			const QString folder = moduleFolder(module);
			if (folder.isEmpty()) continue;
			QFile qmldir(folder + QLatin1String("/qmldir"));
			QVERIFY(qmldir.open(QIODevice::ReadOnly));
			QStringList files, singletons;
			for (const QString &raw : QString::fromUtf8(qmldir.readAll()).split(QLatin1Char('\n'))) {
				const QString line = raw.trimmed();
				if (const auto type = typeLine.match(line); type.hasMatch()) {
					// Files of other styles (file selectors) are not the program's.
					if (type.captured(3).contains(QLatin1Char('+'))) continue;
					// A singleton is compiled where it is used: a file of it alone is no component.
					if (!type.captured(1).isEmpty())
						singletons << type.captured(2);
					else
						files << type.captured(3);
				} else if (const auto imported = importLine.match(line); imported.hasMatch()) {
					if (!seen.contains(imported.captured(1))) {
						seen << imported.captured(1);
						modules << imported.captured(1);
					}
				}
			}
			files.removeDuplicates();
			for (const QString &file : files) {
				const QString fileErrors = compileFile(urlOf(folder + QLatin1Char('/') + file));
				if (!fileErrors.isEmpty()) failures << fileErrors;
			}
			singletons.removeDuplicates();
			for (const QString &singleton : singletons) {
				const QString singletonErrors =
				    compileImport(module, QStringLiteral("property var used: %1").arg(singleton));
				if (!singletonErrors.isEmpty()) failures << singletonErrors;
			}
			// Its implementation modules: the folders beneath it named in lower case.
			for (const QString &inner : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
				const QString name = module + QLatin1Char('.') + inner;
				if (!inner.at(0).isLower() || seen.contains(name) ||
				    !QFile::exists(folder + QLatin1Char('/') + inner + QLatin1String("/qmldir")))
					continue;
				seen << name;
				modules << name;
			}
		}
		QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
	}

	// A page whose QML module cannot be loaded is one message naming the module, and nothing else happens: the page
	// is not made, the program goes on. The module, one of Qt's that the program never loads, is out of reach: the
	// engine looks only in a scratch import path and in the program's resources. Last: the page is compiled from a
	// file, which leaves its compiled form in the cache folder.
	void aPageMissingAModuleIsAMessage() {
		QTemporaryDir scratch;
		QVERIFY(scratch.isValid());
		const QString module = QStringLiteral("QtQuick.Controls.Material");
		QFile page(scratch.filePath(QStringLiteral("Page.qml")));
		QVERIFY(page.open(QIODevice::WriteOnly));
		page.write("import QtQuick\nimport QtQuick.Controls.Material\nItem {}\n");
		page.close();

		QQmlEngine *engine = mApp->getEngine();
		QQuickWindow *window = mApp->getMainWindow();
		std::unique_ptr<QQuickItem> maker(
		    views::make(engine, window,
		                "import \"qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js\" as Utils\n"
		                "Item { function make(url) { return Utils.createFromUrl(url, this) } }"));
		QVERIFY(maker);
		views::ToastRecorder recorder(window);
		const QStringList importPaths = engine->importPathList();
		engine->setImportPathList({scratch.path(), QStringLiteral("qrc:/qt/qml")});
		QVariant made;
		QVERIFY(QMetaObject::invokeMethod(maker.get(), "make", Q_RETURN_ARG(QVariant, made),
		                                  Q_ARG(QVariant, QUrl::fromLocalFile(page.fileName()))));
		engine->setImportPathList(importPaths);
		QVERIFY2(!made.value<QObject *>(), "the page was made");
		const QString message = AppUtils::modulesMissingMessage({module});
		QTRY_VERIFY2_WITH_TIMEOUT(recorder.seen(message), qPrintable(recorder.all().join(QLatin1Char('\n'))), 10000);
		QCOMPARE(recorder.all().filter(module).size(), 1);
		QVERIFY(window->isVisible());
	}
};

TEST_MAIN {
	return runInProgram<QmlModulesTest>(argc, argv, "[ui]\nauto_check_for_update_on_start=0\n");
}

#include "tst_qml_modules.moc"
