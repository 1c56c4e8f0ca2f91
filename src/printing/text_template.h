#pragma once
// A text of a layout with Mustache tags over the row's fields and the report variables. The template is
// compiled once when the layout is read; each row only renders it. Nothing is escaped: the output is
// drawn on paper, not written into a page of markup.
#include <QSet>
#include <QString>
#include <memory>

namespace kainjow::mustache {
template <typename T> class basic_data;
}

namespace zev::printing {

using TemplateData = kainjow::mustache::basic_data<std::string>;

class TextTemplate {
public:
    TextTemplate() = default;
    // Compiles `source`; on a fault `error` tells what is wrong and the template renders nothing.
    static TextTemplate compile(const QString& source, QString* error);

    bool isEmpty() const { return m_source.isEmpty(); }
    const QString& source() const { return m_source; }
    // The names the template reads (variables and sections), so that a row hands over only those fields.
    const QSet<QString>& names() const { return m_names; }
    // A template without tags renders to its source with no work per row.
    bool isConstant() const { return m_names.isEmpty(); }
    QString render(const TemplateData& data) const;
    // With the names of `top` first and those of `base` under them, without merging the two.
    QString render(const TemplateData& base, const TemplateData& top) const;

private:
    struct Compiled;
    QString m_source;
    QSet<QString> m_names;
    std::shared_ptr<Compiled> m_compiled;
};

} // namespace zev::printing
