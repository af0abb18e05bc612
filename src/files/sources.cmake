target_sources(rvx51core PRIVATE)
