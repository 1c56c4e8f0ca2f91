/*
 * Compiles a layout text with Mustache once and renders it for each row. A text without tags, or
 * one with a fault, leaves m_compiled null, and both render calls then return m_source as it
 * stands.
 */
#include "printing/text_template.h"

#include <QRegularExpression>
#include <kainjow/mustache.hpp>

namespace zev::printing {

struct TextTemplate::Compiled {
    explicit Compiled(const std::string& text) : mustache(text) {}
    kainjow::mustache::mustache mustache;
};

TextTemplate TextTemplate::compile(const QString& source, QString* error) {
    TextTemplate t;
    t.m_source = source;
    static const QRegularExpression tag(QStringLiteral(R"(\{\{\s*[#^/&{]?\s*([A-Za-z_][A-Za-z0-9_.]*))"));
    for (auto it = tag.globalMatch(source); it.hasNext();)
        t.m_names.insert(it.next().captured(1));
    // A text such as "{{! note }}" yields no name but must still go through Mustache to lose its
    // tag, so both tests are needed.
    if (t.m_names.isEmpty() && !source.contains(QStringLiteral("{{"))) return t;
    auto compiled = std::make_shared<Compiled>(source.toStdString());
    if (!compiled->mustache.is_valid()) {
        if (error) *error = QString::fromStdString(compiled->mustache.error_message());
        // With the source cleared and m_compiled still null, render gives an empty text.
        t.m_names.clear();
        t.m_source.clear();
        return t;
    }
    compiled->mustache.set_custom_escape([](const std::string& s) { return s; });
    t.m_compiled = std::move(compiled);
    return t;
}

QString TextTemplate::render(const TemplateData& data) const {
    if (!m_compiled) return m_source;
    return QString::fromStdString(m_compiled->mustache.render(data));
}

QString TextTemplate::render(const TemplateData& base, const TemplateData& top) const {
    if (!m_compiled) return m_source;
    kainjow::mustache::context<std::string> layers(&base);
    layers.push(&top);
    return QString::fromStdString(m_compiled->mustache.render(layers));
}

} // namespace zev::printing
