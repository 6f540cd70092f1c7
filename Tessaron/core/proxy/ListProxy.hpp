// Base of every list of GUI-side objects (accounts, calls, conversations ...): rows are shared pointers,
// and QML receives each row's object itself. GUI thread only.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include "AbstractListProxy.hpp"

class ListProxy : public AbstractListProxy<QSharedPointer<QObject>> {
	Q_OBJECT
public:
	explicit ListProxy(QObject *parent = nullptr);
	~ListProxy() override;

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	using AbstractListProxy<QSharedPointer<QObject>>::add;
	using AbstractListProxy<QSharedPointer<QObject>>::resetData;

	// Appends items of one class in one insertion, then tells the row before them that it changed too, so
	// that a view joining neighbouring rows redraws it.
	template <class T> void add(const QList<QSharedPointer<T>> &items) {
		if (items.isEmpty()) return;
		const int first = rowCount();
		add(toObjects(items));
		emit dataChanged(index(qMax(first - 1, 0), 0), index(rowCount() - 1, 0));
	}
	template <class T> void add(const QSharedPointer<T> &item) {
		add(item.template objectCast<QObject>());
	}
	// Replaces every row by these items, in their order, in one reset.
	template <class T> void resetData(const QList<QSharedPointer<T>> &items) {
		resetData(toObjects(items));
	}
	// Replaces every row by these items, in their order, without a reset: the rows both have change in place (a
	// view keeps their items and binds them to the new objects), the others are inserted or removed.
	template <class T> void replaceData(const QList<QSharedPointer<T>> &items) {
		replaceData(toObjects(items));
	}
	void replaceData(const QList<QSharedPointer<QObject>> &items);
	// Puts `replacement` in the row of `old` (the same object).
	template <class T> void replace(const QSharedPointer<T> &old, const QSharedPointer<T> &replacement) {
		const QString className = classNameOf(old.get());
		qInfo().noquote().nospace() << "Replacing " << className << " : " << old.get() << " by " << replacement.get();
		int row = -1;
		get(old.get(), &row);
		if (row < 0) {
			qWarning().noquote().nospace()
			    << "Unable to replace " << className << " : " << old.get() << " not found in list";
			return;
		}
		mList[row] = replacement.template objectCast<QObject>();
		emit dataChanged(index(row, 0), index(row, 0));
	}
	// Every row cast to T, in row order; a row of another class gives a null entry.
	template <class T> QList<QSharedPointer<T>> getSharedList() const {
		QList<QSharedPointer<T>> list;
		list.reserve(mList.size());
		for (const auto &item : mList)
			list.append(item.template objectCast<T>());
		return list;
	}

	// The row holding exactly this object (its row written to *index), or null and -1.
	QSharedPointer<QObject> get(QObject *itemToGet, int *index = nullptr) const;
	bool remove(QObject *itemToRemove) override;
	virtual bool remove(QSharedPointer<QObject> itemToRemove);
	virtual void resetData();

	bool isUpdating() const;
	// Set while a list reloads its content from the engine.
	void setIsUpdating(bool updating);

signals:
	void isUpdatingChanged();

protected:
	// The row's object (of class Core) in a QML handle of class Gui: the same handle for as long as it lives
	// and the row holds that object, so that an unchanged row reads the same.
	template <class Gui, class Core> QVariant handleAt(int row) const {
		return QVariant::fromValue(handleOf<Gui>(mList.at(row).template objectCast<Core>()));
	}
	// The handle of that object: its row's while it has one, kept until the list's rows next change otherwise.
	template <class Gui, class Core> Gui *handleOf(const QSharedPointer<Core> &core) const {
		QPointer<QObject> &handle = mHandles[core.get()];
		if (!handle || collected(handle)) handle = new Gui(core);
		return static_cast<Gui *>(handle.data());
	}

private:
	// The handles of rows that left are no longer the list's to hand out.
	void forgetHandles();
	// Whether the QML engine's garbage collector has let go of the handle: deleted at the next turn of the event
	// loop, it already reads as null in QML, and a view made meanwhile would show its row without the row's object.
	static bool collected(QObject *handle);

	mutable QHash<const QObject *, QPointer<QObject>> mHandles;
	template <class T> static QList<QSharedPointer<QObject>> toObjects(const QList<QSharedPointer<T>> &items) {
		QList<QSharedPointer<QObject>> objects;
		objects.reserve(items.size());
		for (const auto &item : items)
			objects.append(item.template objectCast<QObject>());
		return objects;
	}
	static QString classNameOf(const QObject *object);

	bool mIsUpdating = false;
};
