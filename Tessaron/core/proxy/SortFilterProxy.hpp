// Base of the sorting and filtering stage over a list: a filter type (an integer whose meaning each subclass
// defines) and a filter text, row access and removal for QML. Subclasses supply filterAcceptsRow and
// lessThan. GUI thread only.
#pragma once

#include <QRegularExpression>
#include <QSharedPointer>
#include <QSortFilterProxyModel>

class SortFilterProxy : public QSortFilterProxyModel {
	Q_OBJECT
	Q_PROPERTY(int count READ getCount NOTIFY countChanged)
	Q_PROPERTY(int filterType READ getFilterType WRITE setFilterType NOTIFY filterTypeChanged)
	Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged)

public:
	// Without source: the proxy sets its source itself.
	SortFilterProxy();
	// Over `list`, which becomes the proxy's parent.
	explicit SortFilterProxy(QAbstractItemModel *list);
	// The same, sorted on column 0 in `order` from the start.
	SortFilterProxy(QAbstractItemModel *list, Qt::SortOrder order);
	~SortFilterProxy() override;

	void setSourceModel(QAbstractItemModel *sourceModel) override;
	virtual void deleteSourceModel();

	virtual int getCount() const;
	virtual int getFilterType() const;
	virtual void setFilterType(int filterType);
	QString getFilterText() const;
	void setFilterText(const QString &filter);

	// The source list's item at this proxy's row; invalid without source.
	Q_INVOKABLE QVariant getAt(int atIndex) const;
	Q_INVOKABLE void setSortOrder(Qt::SortOrder order);
	// Removes the source rows shown at these rows.
	Q_INVOKABLE void remove(int index, int count = 1);

	// The item at `sourceRow` of the source list `List`, cast to T; null outside the list.
	template <class List, class T> QSharedPointer<T> getItemAtSource(int sourceRow) const {
		auto list = qobject_cast<List *>(sourceModel());
		return list ? list->getAt(sourceRow).template objectCast<T>() : QSharedPointer<T>();
	}

	// Runs the filter again; subclasses call it when something their filter depends on changes.
	void invalidateFilter();
	// The filter text lets every row through: it is empty or "*".
	bool filterShowsAll() const;
	// The filter text as a literal pattern, ignoring case, to be found anywhere in a text.
	QRegularExpression filterTextExpression() const;

signals:
	void countChanged();
	void filterTypeChanged(int filterType);
	void filterTextChanged();

protected:
	int mFilterType = 0;
	QString mFilterText;
	bool mDeleteSourceModel = false;
};
