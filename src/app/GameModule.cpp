// The game library's anchor: subsystems add their sources beside it.
namespace veyra {
int GameModuleVersion() { return 1; }
}  // namespace veyra
