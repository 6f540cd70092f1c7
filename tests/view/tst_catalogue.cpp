// The icon catalogue and the fonts as the application loads them: 149 ids, each an existing resource that the
// "internal" provider renders without falling back, and the two font families registered from the resources.
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include "TestPrograms.hpp"
#include "ViewFakes.hpp"
#include "tool/providers/ImageAsyncImageResponse.hpp"

class CatalogueTest : public QObject {
	Q_OBJECT

private slots:
	void icons() {
		QQmlEngine engine;
		setUpViewEngine(&engine);
		QQmlComponent component(&engine);
		component.setData("import QtQuick\nimport Tessaron\nQtObject { property var icons: AppIcons }", QUrl());
		QScopedPointer<QObject> holder(component.create());
		QVERIFY2(holder, qPrintable(component.errorString()));
		auto icons = holder->property("icons").value<QObject *>();
		QVERIFY(icons);
		const QString prefix = QStringLiteral("image://internal/");
		const QMetaObject *meta = icons->metaObject();
		QStringList pictures;
		int count = 0;
		for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
			const QString id = QString::fromLatin1(meta->property(i).name());
			const QString url = meta->property(i).read(icons).toString();
			QVERIFY2(url.startsWith(prefix), qPrintable(id));
			const QString file = url.mid(prefix.size());
			QVERIFY2(QFile::exists(QStringLiteral(":/data/image/") + file), qPrintable(file));
			if (!file.endsWith(QLatin1String(".svg"))) pictures << id;
			// The provider's fallback comes at its own size: an SVG answered at 24 x 24 was really rendered.
			const ImageAsyncImageResponse response(file, QSize(24, 24));
			if (file.endsWith(QLatin1String(".svg")))
				QCOMPARE(response.mImage.size(), QSize(24, 24));
			else
				QVERIFY(!response.mImage.isNull());
			++count;
		}
		QCOMPARE(count, 149);
		QCOMPARE(pictures, QStringList(QStringLiteral("qtLogo")));
		// Names read by native code must exist.
		for (const char *id :
		     {"presenceOnline", "presenceBusy", "presenceDoNotDisturb", "presenceOffline", "presenceAway",
		      "registrationDeactivated", "registrationProgress", "registrationError", "logo"})
			QVERIFY2(meta->indexOfProperty(id) >= 0, id);
	}

	void fonts() {
		const QStringList families = QFontDatabase::families();
		QVERIFY(families.contains(QStringLiteral("Public Sans")));
		QVERIFY(families.contains(QStringLiteral("Noto Color Emoji")));
		const QFont italic = QFontDatabase::font(QStringLiteral("Public Sans"), QStringLiteral("Italic"), 14);
		QVERIFY(italic.italic());
		QVERIFY(QFontDatabase::styles(QStringLiteral("Public Sans")).size() >= 7);
	}
};

TEST_QTEST_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
