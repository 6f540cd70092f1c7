// What a view made: every object under it (its items, through the items' tree, since the rows of a list have no
// object parent, and their objects), and its rows, the items under it that have a given property. With
// BENCH_MADE_CLASSES set in the environment, the classes of those objects most made are told on the error output.
#pragma once

#include <QQuickItem>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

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
	if (qEnvironmentVariableIsSet("BENCH_MADE_CLASSES")) {
		std::map<QByteArray, int> classes;
		for (const QObject *object : objects)
			++classes[object->metaObject()->className()];
		std::vector<std::pair<int, QByteArray>> sorted;
		for (const auto &[name, count] : classes)
			sorted.push_back({count, name});
		std::sort(sorted.rbegin(), sorted.rend());
		std::fprintf(stderr, "made under %s: %d objects, %d rows;", view ? view->metaObject()->className() : "-",
		             counted.objects, counted.rows);
		for (size_t i = 0; i < std::min<size_t>(sorted.size(), 25); ++i)
			std::fprintf(stderr, " %s %d;", sorted[i].second.constData(), sorted[i].first);
		std::fprintf(stderr, "\n");
	}
	return counted;
}

} // namespace bench
