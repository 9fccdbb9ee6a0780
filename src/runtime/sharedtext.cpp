#include "sharedtext.h"

namespace Runtime {

SharedText::SharedText(QString text)
    : m_buffer(std::make_shared<const QString>(std::move(text))), m_length(m_buffer->size())
{
}

SharedText::SharedText(std::shared_ptr<const QString> buffer, qsizetype length)
    : m_buffer(std::move(buffer)), m_length(length)
{
}

} // namespace Runtime
