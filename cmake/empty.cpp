// Keeps a library target valid while its folder has no sources yet.
namespace ombrath_empty_unit {}
