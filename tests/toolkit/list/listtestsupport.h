#pragma once

// A list of text rows with a star button each, and a data source that counts
// the rows it had to make, for the list tests.

#include "toolkit/list/listdatasource.h"
#include "toolkit/list/listrow.h"
#include "toolkit/list/sectionedlist.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVector>

namespace listtest {

class TextRow : public ListRow
{
public:
    explicit TextRow(QWidget *parent = nullptr) : ListRow(QStringLiteral("text"), parent)
    {
        label = new QLabel(contentView());
        label->setGeometry(10, 0, 200, 44);
        star = new QPushButton(QStringLiteral("*"), contentView());
        star->setGeometry(250, 2, 40, 40);
    }
    void prepareForReuse() override
    {
        ListRow::prepareForReuse();
        ++reuses;
    }
    QLabel *label = nullptr;
    QPushButton *star = nullptr;
    int reuses = 0;
};

class TextSource : public ListDataSource
{
public:
    QVector<QStringList> sections;
    QVector<int> headerHeights;
    QVector<int> footerHeights;
    int made = 0;
    int asked = 0;
    // Every row made, so that tests can find them again.
    QVector<TextRow *> rows;

    int numberOfSections() const override { return static_cast<int>(sections.size()); }
    int numberOfRows(int section) const override { return static_cast<int>(sections[section].size()); }
    int headerHeight(int section) const override
    {
        return section < headerHeights.size() ? headerHeights[section] : 0;
    }
    QWidget *headerAt(SectionedList &, int section) override
    {
        auto *header = new QLabel(QStringLiteral("Section %1").arg(section));
        header->setObjectName(QStringLiteral("header%1").arg(section));
        return header;
    }
    int footerHeight(int section) const override
    {
        return section < footerHeights.size() ? footerHeights[section] : 0;
    }
    QWidget *footerAt(SectionedList &, int section) override
    {
        return new QLabel(QStringLiteral("End of %1").arg(section));
    }
    ListRow *rowAt(SectionedList &list, const IndexPath &path) override
    {
        ++asked;
        auto *row = static_cast<TextRow *>(list.dequeueReusableRow(QStringLiteral("text")));
        if (!row) {
            row = new TextRow;
            rows.append(row);
            ++made;
        }
        row->label->setText(sections[path.section][path.row]);
        return row;
    }

    void refillRow(ListRow &row, const IndexPath &path) override
    {
        static_cast<TextRow &>(row).label->setText(sections[path.section][path.row]);
    }

    static QStringList texts(const QString &prefix, int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("%1 %2").arg(prefix).arg(i);
        return list;
    }
};

inline QString textOf(ListRow *row)
{
    return row ? static_cast<TextRow *>(row)->label->text() : QString();
}

} // namespace listtest
