# moc for a library's headers, in place of AUTOMOC: one build step per header, run with the target's own include
# folders and definitions. AUTOMOC adds the compiler's system folders, where moc reads the standard library's
# headers again for each header (seconds each) for the same output; and it compiles all of its outputs in one file
# at the end of the build. Here each output is a source of the target, placed right after its header: with unity
# builds it is compiled in the batch of its neighbours, which have parsed the same headers already.
#
#   add_header_moc(<target> <out-sources> <out-json> <sources>...)
# sets <out-sources> to <sources> with the moc output of each header that declares a QObject, gadget or meta-object
# namespace after that header, and <out-json> to the outputs' descriptions for Qt's meta types
# (qt6_extract_metatypes(... MANUAL_MOC_JSON_FILES ...)). The target must have AUTOMOC off. moc's dependency files
# make each output depend on the headers it read.
function(add_header_moc target out_sources out_json)
	set(moc_folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
	set(options_file ${moc_folder}/options)
	set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
	set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
	file(GENERATE OUTPUT ${options_file} CONTENT
		"$<$<BOOL:${definitions}>:-D$<JOIN:$<REMOVE_DUPLICATES:${definitions}>,\n-D>\n>$<$<BOOL:${includes}>:-I$<JOIN:$<REMOVE_DUPLICATES:${includes}>,\n-I>\n>")
	set(sources "")
	set(json "")
	foreach(source ${ARGN})
		list(APPEND sources ${source})
		get_filename_component(header ${source} ABSOLUTE)
		if(NOT header MATCHES "\\.(h|hh|hpp)$")
			continue()
		endif()
		file(STRINGS ${header} declares_meta_object LIMIT_COUNT 1 REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)")
		if(NOT declares_meta_object)
			continue()
		endif()
		file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${header})
		get_filename_component(folder ${relative} DIRECTORY)
		get_filename_component(name ${relative} NAME_WE)
		set(output ${moc_folder}/${folder}/moc_${name}.cpp)
		add_custom_command(OUTPUT ${output} ${output}.json
			COMMAND Qt6::moc @${options_file} --output-json --output-dep-file --dep-file-path ${output}.d
				-o ${output} ${header}
			DEPENDS ${header} ${options_file} DEPFILE ${output}.d VERBATIM)
		set_source_files_properties(${header} ${output} PROPERTIES SKIP_AUTOMOC ON)
		list(APPEND sources ${output})
		list(APPEND json ${output}.json)
	endforeach()
	set(${out_sources} ${sources} PARENT_SCOPE)
	set(${out_json} ${json} PARENT_SCOPE)
endfunction()
