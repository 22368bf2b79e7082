#include <QtGlobal>

// The schema source and seed files are a resource of this static library; a reference from the
// code keeps the linker from dropping it.
void zcpsInitSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}
