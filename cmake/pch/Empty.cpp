// The precompiled headers need a source file to be built with; this is it.
