// What a view made: every object under it (its items, through the items' tree, since the rows of a list have no
// object parent, and their objects), and its rows, the items under it that have a given property.
#pragma once

#include <QQuickItem>
#include <QSet>

namespace bench {

struct Made {
	int objects = 0, rows = 0;
	double perRow() const {
		return rows > 0 ? double(objects) / rows : 0;
	}
};

inline Made made(QQuickItem *view, const char *rowProperty) {
	Made counted;
	QSet<QObject *> objects;
	QList<QQuickItem *> items;
	if (view) items.append(view->childItems());
	while (!items.isEmpty()) {
		QQuickItem *item = items.takeLast();
		items.append(item->childItems());
		objects.insert(item);
		for (QObject *object : item->findChildren<QObject *>())
			objects.insert(object);
		if (item->metaObject()->indexOfProperty(rowProperty) >= 0) ++counted.rows;
	}
	counted.objects = int(objects.size());
	return counted;
}

} // namespace bench
