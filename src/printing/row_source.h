#pragma once
// Where a report's rows come from: one row at a time, so that no run holds the whole list in memory.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zev::printing {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList fields() const = 0;
    // The number of rows, known before the first one is read (the runner counted its result).
    virtual qint64 count() const = 0;
    // Starts again at the first row; false when that is not possible.
    virtual bool rewind() = 0;
    // The next row's values in the order of fields(); false at the end or on a read error.
    virtual bool next(QVariantList& values) = 0;
    // Passes over the next n rows; false when fewer are left or on a read error. Sources that can jump override it.
    virtual bool skip(qint64 n) {
        QVariantList values;
        for (qint64 i = 0; i < n; ++i)
            if (!next(values)) return false;
        return true;
    }
    // A read error that ended next() early; empty at a true end.
    virtual QString error() const { return {}; }
};

// Rows held in a list: the card sheet's single card, tests.
class ListRowSource : public RowSource {
public:
    ListRowSource(QStringList fields, QList<QVariantList> rows)
        : m_fields(std::move(fields)), m_rows(std::move(rows)) {}
    QStringList fields() const override { return m_fields; }
    qint64 count() const override { return m_rows.size(); }
    bool rewind() override {
        m_next = 0;
        return true;
    }
    bool next(QVariantList& values) override {
        if (m_next >= m_rows.size()) return false;
        values = m_rows.at(m_next++);
        return true;
    }
    bool skip(qint64 n) override {
        if (n > m_rows.size() - m_next) return false;
        m_next += n;
        return true;
    }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_next = 0;
};

} // namespace zev::printing
