#pragma once
namespace veltrano {
class Context;
// The database utilities menu (load, create, modify memory files).
void databaseMenu(Context& cx);
}  // namespace veltrano
