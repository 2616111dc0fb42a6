// The platform library; its areas add their own sources.
