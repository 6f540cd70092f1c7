// The proxy QML shows a list through: over one SortFilterProxy it shows only the first `maxDisplayItems`
// rows (-1 for all) and grows by `displayItemsStep` when the view asks for more. The filter type and text
// are those of the sort-filter stage below. GUI thread only.
#pragma once

#include <QSortFilterProxyModel>

#include "ListProxy.hpp"
#include "SortFilterProxy.hpp"

class LimitProxy : public QSortFilterProxyModel {
	Q_OBJECT
	Q_PROPERTY(int count READ getCount NOTIFY countChanged)
	Q_PROPERTY(int initialDisplayItems READ getInitialDisplayItems WRITE setInitialDisplayItems NOTIFY
	               initialDisplayItemsChanged)
	Q_PROPERTY(int maxDisplayItems READ getMaxDisplayItems WRITE setMaxDisplayItems NOTIFY maxDisplayItemsChanged)
	Q_PROPERTY(int displayItemsStep READ getDisplayItemsStep WRITE setDisplayItemsStep NOTIFY displayItemsStepChanged)
	Q_PROPERTY(bool haveMore READ getHaveMore NOTIFY haveMoreChanged)
	Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged)
	Q_PROPERTY(int filterType READ getFilterType WRITE setFilterType NOTIFY filterTypeChanged)

public:
	explicit LimitProxy(QObject *parent = nullptr);

	// Installs the sort-filter stage; the filter of a previous stage is carried over to it.
	void setSourceModels(SortFilterProxy *firstList);
	// The list below the sort-filter stage, cast to T; null when there is none or it is not a T.
	template <class T> T *getListModel() const {
		auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
		return stage ? qobject_cast<T *>(stage->sourceModel()) : nullptr;
	}

	// The items of the list below of the rows shown, from the last row to the first, cast to T (rows of another
	// class are left out).
	template <class T> QList<QSharedPointer<T>> getShownItemsFromLast() const {
		QList<QSharedPointer<T>> items;
		auto stage = qobject_cast<SortFilterProxy *>(sourceModel());
		auto list = stage ? qobject_cast<ListProxy *>(stage->sourceModel()) : nullptr;
		if (!list) return items;
		for (int row = rowCount() - 1; row >= 0; --row) {
			const QModelIndex stageIndex = mapToSource(index(row, 0));
			if (auto item = list->getAt(stage->mapToSource(stageIndex).row()).template objectCast<T>())
				items.append(item);
		}
		return items;
	}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
	virtual void invalidateFilter();
	Q_INVOKABLE virtual void displayMore();
	Q_INVOKABLE QVariant getAt(int atIndex) const;
	Q_INVOKABLE QVariantList getAll() const;

	virtual int getCount() const;
	virtual bool getHaveMore() const;
	// `maxCount` when it is not negative and below `listCount`, else `listCount`.
	static int getDisplayCount(int listCount, int maxCount);
	int getDisplayCount(int listCount) const;

	int getInitialDisplayItems() const;
	void setInitialDisplayItems(int initialItems);
	int getMaxDisplayItems() const;
	void setMaxDisplayItems(int maxItems);
	int getDisplayItemsStep() const;
	void setDisplayItemsStep(int step);

	QString getFilterText() const;
	void setFilterText(const QString &filter);
	virtual int getFilterType() const;
	virtual void setFilterType(int filterType);

public slots:
	void onAdded();
	void onRemoved();

signals:
	void countChanged();
	void initialDisplayItemsChanged();
	void maxDisplayItemsChanged();
	void displayItemsStepChanged();
	void haveMoreChanged();
	void filterTextChanged();
	void filterTypeChanged(int filterType);

private:
	SortFilterProxy *getStage() const;
	int getSourceCount() const;
	// Rows of the stage moved (filtered, inserted, removed): the rows shown must again be its first ones.
	void onStageRowsMoved();

	int mInitialDisplayItems = -1;
	int mMaxDisplayItems = -1;
	int mDisplayItemsStep = 5;
	QList<QMetaObject::Connection> mStageConnections;
};
