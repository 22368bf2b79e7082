/*
 * Holds the one set of tools the person lists share, created on first use with operations that do
 * nothing.
 */
#include "lists/ListTools.h"

namespace zcps::lists {

namespace {

std::shared_ptr<ListTools>& installed()
{
    static std::shared_ptr<ListTools> tools = std::make_shared<ListTools>();
    return tools;
}

} // namespace

void ListTools::openQuerySchemes(Session&, const QString&, const QueryResultHandler&, QWidget*) {}
void ListTools::openRoster(Session&, const RosterRequest&, QWidget*) {}
void ListTools::openUpdateBatch(Session&, const UpdateBatchRequest&, QWidget*) {}
void ListTools::openFieldAdjustment(Session&, const QString&, QWidget*) {}

ListTools& listTools()
{
    return *installed();
}

void setListTools(std::shared_ptr<ListTools> tools)
{
    // Null brings back the tools that do nothing, so the pointer is never empty and listTools()
    // can dereference it.
    installed() = tools ? std::move(tools) : std::make_shared<ListTools>();
}

} // namespace zcps::lists
